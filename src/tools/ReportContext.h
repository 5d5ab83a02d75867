#pragma once

#include "core/DeviceIdentity.h"
#include "core/VersionInfo.h"
#include "web/StudioInfo.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the administrator report is made of, gathered by the web runtime.
struct ReportContext {
    VersionInfo version = VersionInfo::current();
    std::optional<QString> pluginInstalled; // version of the installed plug-in folder
    std::optional<QString> pluginRunning;   // version the running plug-in logged
    QString system;                         // the operating system's name and version
    QString arch;                           // currentArch()
    DeviceIdentity device;
    QString mode;                           // "ftpDirect", "ftp", "lr" or "idle"
    std::optional<StudioInfo> studio;
    UploaderSnapshot snapshot;
    QStringList engineLog;                  // the in-app log, newest first
    QStringList pluginLogTail;              // at most 50 lines of the plug-in's log, in file order
    QString ftpSummary;                     // or "FTP ปิด"
    QStringList secrets;                    // texts never to appear: the studio key, the FTP password
    QDateTime now;

    // The processor the application runs on.
    static QString currentArch();
    // The operating system as people name it ("Debian GNU/Linux 12 (bookworm)").
    static QString currentSystem();
};

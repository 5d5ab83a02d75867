#pragma once

#include "core/Activity.h"
#include "ui/window/WebSyncInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// One watched or retired folder as the folder list shows it.
struct FolderRow {
    QString path;  // as stored
    QString shown; // the home folder written as "~"
    bool exists = true;

    bool operator==(const FolderRow&) const = default;
};

// Everything the sending page shows, read from the auto-send controller and
// the web side at one moment.
struct SyncPageSnapshot {
    bool running = false;
    bool busy = false;
    int interval = 5;
    int minAge = 1;
    int transfers = 4;
    bool notify = true;
    int pending = 0;
    int uploadedSession = 0;
    int failed = 0;
    QString lastError;
    QString lastRunAgo = QStringLiteral("—"); // of the last pass
    QList<FolderRow> folders;
    QList<FolderRow> retired; // retired folders that cannot be found now
    WebSyncInfo web;
    QList<Activity> activity;
    QStringList log;
    bool pluginCarried = true; // the build carries the Lightroom plug-in

    bool operator==(const SyncPageSnapshot&) const = default;

    // The pictures the page is drawn from in previews: "live", "stopped",
    // "failing", "empty", as a build without the Lightroom plug-in shows them.
    static QStringList demoStates();
    static SyncPageSnapshot demo(const QString& state);
};

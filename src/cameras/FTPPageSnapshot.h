#pragma once

#include "cameras/CameraSignal.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPCameraRow.h"
#include "core/TrashedFolder.h"
#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPEvent.h"
#include "ftp/FTPRoute.h"
#include "ftp/FTPStats.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the FTP page shows, as one value built for one redraw (by
// FTPPageAdapter from the live models, or by FTPPageDemo). The page's
// views read only this and the values derived from it.
struct FTPPageSnapshot {
    enum class Stage { off, opening, waiting, live };

    struct Photo {
        QString id; // receive time in milliseconds since 1970, "_", the name
        QString name;
        std::optional<QDateTime> time;
        QImage image; // null while no thumbnail is available
        std::optional<FTPCameraRow> camera; // only when several cameras are known
        bool operator==(const Photo&) const = default;
    };

    struct Step {
        int id = 0; // 1 to 4, in display order
        QString title;
        QString detail;
        QString topic; // the manual topic that explains the step
        bool done = false;
        bool operator==(const Step&) const = default;
    };

    QDateTime now;
    Stage stage = Stage::off;
    bool enabled = false;
    bool portBusy = false;      // on, and the FTP ports cannot be opened
    QString portMessage;        // the server's text while portBusy
    bool reopening = false;
    QString errorText;          // the last error when it is not the port error
    bool directSendOff = false; // direct route while auto-send is stopped
    std::optional<FTPEvent> loginProblem;
    std::optional<QString> macIP;
    std::optional<QString> subnetPrefix; // e.g. "192.168.1."
    QList<quint16> ports;                // listening FTP ports, in the server's order
    bool portDenied = false;             // this computer does not let the application open port 21
    QString username;
    QString password;
    QString passwordNote; // why the system's store does not keep the password, and where it is
    bool passwordStandIn = false; // the keyring cannot give the password: cameras set up with the kept one are refused
    StandInReason passwordStandInReason = StandInReason::locked; // ... locked, out of reach or silent
    bool showPassword = false;
    FTPRoute route = FTPRoute::lightroom;
    // The build carries the Lightroom plug-in; without it the inbox route
    // leaves the photos to the photographer's own editing program.
    bool pluginCarried = true;
    QString job;
    QString inboxDir;
    QString logPath;
    std::optional<QString> checkURL;
    bool checkReady = false;
    QString checkOffReason; // why the check page is not ready
    std::optional<QDateTime> lastCheckAt;
    QString lastCheckFrom;
    bool testRunning = false;
    QString testResult;
    QList<FTPEvent> events; // newest first, at most 40
    FTPStats stats;
    std::optional<QString> cameraModel;
    std::optional<QString> cameraIP;
    CameraSignal signal = CameraSignal::unknown;
    QList<Photo> photos; // newest first, at most 5
    QList<Step> steps;
    QList<TrashedFolder> trashed;
    QList<FTPCameraRow> cameras;
    QMap<QString, QString> cameraKeyByIP; // camera address -> registry key

    bool operator==(const FTPPageSnapshot&) const = default;

    // The password, or at least eight bullets when it is hidden.
    QString shownPassword() const;
    // The lowest listening port as five digits ("00021"); "—" when none listens.
    QString mainPort() const;
    // The other distinct listening ports, ascending, five digits each.
    QStringList otherPorts() const;
    // A camera is connected now (FTPPageAdapter::cameraConnected).
    bool connected() const;
    // The port is busy and no FTP port listens at all.
    bool busyBlock() const;
    // Cameras set to port 21 cannot reach the server.
    bool port21Missing() const;
    // A camera was connected earlier in this run but has gone quiet.
    bool idle() const;
    int stepsDone() const;
    bool multiCamera() const;
    int liveCameraCount() const;
    // The sending cameras (all, when none sends) with a weak link, else those with a fair one.
    QList<FTPCameraRow> weakCameras() const;
    // The camera's name for an address; only with several cameras.
    std::optional<QString> cameraName(const QString& ip) const;

    // The four set-up steps of a route with their ticks.
    static QList<Step> stepList(bool on, bool login, bool photo, bool picked, FTPRoute route, bool pluginCarried = true);
};

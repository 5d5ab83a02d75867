#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class SettingsStore;
class SyncEngine;

// The upload activity the event list schedules its reads by.
struct CloudActivity {
    std::optional<QDateTime> lastUpload;    // end of the last pass that sent photos
    std::optional<QDateTime> lastLogUpload; // newest upload in the upload log
    int pending = 0;                        // photos still to send
    QMap<QString, QString> uploadFolders;   // job folder -> stamp of its newest upload

    bool operator==(const CloudActivity&) const = default;
};

// What the event list takes from outside, replaced by tests.
struct CloudInfoEnv {
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    std::function<CloudActivity()> activity = [] { return CloudActivity{}; };
    SettingsStore* settings = nullptr; // keeps the day of the last deletion warning
    // How a message reaches the user (a system notification in the application).
    std::function<void(const QString& text)> notify;
    // Starts the 15-second tick; the first read comes with the first tick.
    bool autoStart = true;

    // The application's: the engine's activity and system notifications.
    static CloudInfoEnv live(SyncEngine& engine, SettingsStore& settings);
};

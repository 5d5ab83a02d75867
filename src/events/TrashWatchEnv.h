#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsStore;
class SyncEngine;

// What the deleted-folder watch reads and asks of the auto-send controller.
struct TrashWatchHost {
    std::function<QStringList()> folders;                    // the watched output folders
    std::function<bool()> foldersKnown;                      // the watch list can be trusted
    std::function<QStringList()> retiredFolders;             // taken off the list, still to be released
    std::function<void(const QStringList& paths)> forgetRetired;
    std::function<QString()> dataDir;                        // the uploader's state folder
    std::function<bool()> running;                           // the auto-send loop is on
    std::function<bool()> busy;                              // a send pass runs
    std::function<void(const QString& line)> log;            // the activity log
    std::function<void()> syncNow;                           // one full send pass now

    static TrashWatchHost live(SyncEngine& engine);
};

// Everything the watch takes from outside, replaced by tests.
struct TrashWatchEnv {
    TrashWatchHost host;
    QString home;                      // shown as "~" in log lines
    QString defaultOut;                // the output folder an old configuration defaults to
    SettingsStore* settings = nullptr; // "webKeepFrom", the cut-off of new photos
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    std::function<QStringList()> mounts; // mounted volumes' roots
    // When the web side last asked the web for the deleted-jobs list.
    std::function<std::optional<QDateTime>()> listAskedAt = [] { return std::optional<QDateTime>(); };
    int tickMs = 10000;
};

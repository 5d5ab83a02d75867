#pragma once

#include "web/ApiError.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the uploader tells about itself: the snapshot it publishes, its log
// lines (the newest in the snapshot, the new ones for the web runtime to take),
// lines logged once per key, and the upload log "sync.log" of its state folder.
// Used on the uploader's thread.
class UploaderJournal {
public:
    using Clock = std::function<QDateTime()>;

    // `pluginCarried`: the build carries the Lightroom plug-in, and its texts may name it.
    UploaderJournal(QString dir, Clock clock, bool pluginCarried = true);

    UploaderSnapshot& snap() { return m_snap; }
    const UploaderSnapshot& snap() const { return m_snap; }

    // Adds a line to the snapshot's recent log and to the new lines, and publishes.
    void log(const QString& text);
    // Logs `text` only the first time `key` is seen.
    void logOnce(const QString& key, const QString& text);
    // Notes, once per path, a state file that could not be written.
    void noteWriteFailure(const QString& path);
    // One "Copied (new)" line for a sent file ("<job>/<file>", "<job>/thumbs/<file>").
    void syncLog(const QString& path);
    QStringList takeNewLog();

    bool pluginCarried() const { return m_pluginCarried; }
    // The error's Thai text in this build's words, for a log line.
    QString thai(const ApiError& error) const { return error.thai(m_pluginCarried); }
    // Makes `error` the snapshot's last error, in this build's words and in
    // those of a build with the plug-in; clearError() leaves no last error.
    void showError(const ApiError& error);
    void clearError();

    // Publishes the snapshot through `onPublish` when it changed since the last time.
    void publish();
    std::function<void(const UploaderSnapshot&)> onPublish;

private:
    const QString m_dir;
    const Clock m_clock;
    const bool m_pluginCarried;
    UploaderSnapshot m_snap;
    std::optional<UploaderSnapshot> m_published;
    QSet<QString> m_loggedOnce;
    QStringList m_newLog;
};

#pragma once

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

    UploaderJournal(QString dir, Clock clock);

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

    // Publishes the snapshot through `onPublish` when it changed since the last time.
    void publish();
    std::function<void(const UploaderSnapshot&)> onPublish;

private:
    const QString m_dir;
    const Clock m_clock;
    UploaderSnapshot m_snap;
    std::optional<UploaderSnapshot> m_published;
    QSet<QString> m_loggedOnce;
    QStringList m_newLog;
};

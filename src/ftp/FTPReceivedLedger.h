#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>

// Which photos a job folder has already been given, by name and content, so
// that a camera sending a photo again (it never heard the "226" because the
// application stopped) does not make a second copy. Kept in a hidden file
// of the folder, one "digest<TAB>name" line per photo. Safe to use from
// several worker threads.
class FTPReceivedLedger final {
public:
    static const QString fileName; // ".received"

    // The SHA-256 of a file's bytes; empty when it cannot be read.
    static QByteArray digest(const QString& path);

    bool has(const QString& dir, const QString& name, const QByteArray& digest);
    void add(const QString& dir, const QString& name, const QByteArray& digest);

private:
    QSet<QString>& entries(const QString& dir); // read from disk on first use

    std::mutex m_mutex;
    QHash<QString, QSet<QString>> m_dirs; // folder -> "digest<TAB>name"
};

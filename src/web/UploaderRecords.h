#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The uploader's records of photos on disk and of what the web holds.

// One photo found by the scan.
struct LocalFile {
    QString name;
    QString path;
    qint64 size = 0;
    double mtime = 0; // content modification time, seconds since 1970

    // The modification time as the ledgers write it ("%.3f").
    QString mtimeKey() const { return QString::number(mtime, 'f', 3); }

    bool operator==(const LocalFile&) const = default;
};

// One job folder found by the scan.
struct LocalJob {
    QString folder;     // the folder's name in composed Unicode form
    QStringList dirs;   // every folder of that name, one per root, in root order
    QList<LocalFile> files; // photos ready to send
    int old = 0;        // ready photos modified before the keep-from date (never sent)

    bool operator==(const LocalJob&) const = default;
};

// What the web holds of one photo of one event.
struct LedgerRow {
    qint64 size = 0;
    QString mtime;  // the photo's mtimeKey when it was sent
    QString md5;    // the digest sent with it
    QString fullAt; // ISO 8601 time, "-" for not yet
    QString thumbAt; // ISO 8601 time, "skip", "-" for not yet

    static bool done(const QString& column) { return !column.isEmpty() && column != QLatin1String("-"); }
    bool fullDone() const { return done(fullAt); }
    bool thumbDone() const { return done(thumbAt); }
    // The row describes this version of the photo.
    bool same(const LocalFile& f) const { return size == f.size && mtime == f.mtimeKey(); }

    bool operator==(const LedgerRow&) const = default;
};

// A refusal remembered for one version of a photo.
struct SkipRow {
    qint64 size = 0;
    QString mtime;  // mtimeKey
    QString code;   // the refusing ApiCode's raw value
    std::optional<int> limitMB; // for too_large: the size limit then in force

    bool operator==(const SkipRow&) const = default;
};

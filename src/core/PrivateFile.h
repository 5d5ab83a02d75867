#pragma once

#include <QByteArray>
#include <QString>

// Files only the user may read (secrets kept on disk).
namespace PrivateFile {

// Replaces `path` as a whole in one atomic step with `bytes`. The new file is
// made with mode 0600 from its creation on (whatever the umask), beside the
// old one under a hidden name, and takes its place only once every byte is
// written and on disk. False on any failure; the old file is then unchanged.
bool replace(const QString& path, const QByteArray& bytes);

// Why what sits at a private file's path is not taken as one.
enum class Refusal {
    link,       // a symbolic link (never followed)
    notRegular, // a FIFO, a device, a folder…
    otherOwner, // owned by another user
    openMode,   // its mode is not 0600
    tooBig,     // longer than the caller's limit
    unreadable, // it could not be opened or read
};

struct Read {
    enum class Status { ok, absent, refused };
    Status status = Status::absent;
    QByteArray bytes;                    // the whole file when `ok`
    Refusal refusal = Refusal::unreadable; // when `refused`
    bool operator==(const Read&) const = default;
};

// Reads the file at `path` when it is a regular file of this user with mode
// 0600 and at most `limit` bytes long. Never follows a link, never waits on
// a FIFO or a device and never reads more than `limit` + 1 bytes, so a
// planted path is refused at once.
Read read(const QString& path, qint64 limit);

} // namespace PrivateFile

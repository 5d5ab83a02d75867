#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>

// Writing, moving and removing files with the reason of every failure: the
// errno value of the first call that failed (ENOSPC and EDQUOT for a full
// disk or quota), 0 for success. Every call may run on any thread.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Creates `path`, or empties it, and writes `bytes` into it; every write
    // and the close are checked. On failure the file may hold part of them.
    virtual int write(const QString& path, const QByteArray& bytes) = 0;
    // Adds `bytes` at the end of `path` (created when missing).
    virtual int append(const QString& path, const QByteArray& bytes) = 0;
    // Moves `from` to `to` on the same volume, replacing a file at `to`.
    virtual int rename(const QString& from, const QString& to) = 0;
    virtual int remove(const QString& path) = 0;
    // Creates the folder `path` (its parent must exist); 0 when it exists.
    virtual int makeDir(const QString& path) = 0;

    // True for the errors of a disk (or quota) without room.
    static bool isNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }
};

/*
 * Carries out file operations with POSIX calls and reports each result as 0 or an errno value.
 * write and append share one open-write-close helper and differ only in the open flag, and that
 * helper leaves the byte loop to writeAll. Nothing is kept between calls.
 */
#include "platform/PosixFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of `bytes` to `path` opened with `flags`, then closes it.
int writeFile(const QString& path, int flags, const QByteArray& bytes)
{
    // The mode applies only to a file this call creates, and the umask narrows it.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // A failed write still goes on to the close, and its error is the one kept.
    int error = PosixFileWriter::writeAll(fd, bytes.constData(), bytes.size());
    // A close error (a delayed write that found no room) counts too.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

} // namespace

int PosixFileWriter::writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next turn offers the
        // other 6.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Zero sets no errno, and trying again could loop forever.
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

PosixFileWriter& PosixFileWriter::shared()
{
    static PosixFileWriter writer;
    return writer;
}

int PosixFileWriter::write(const QString& path, const QByteArray& bytes)
{
    return writeFile(path, O_TRUNC, bytes);
}

int PosixFileWriter::append(const QString& path, const QByteArray& bytes)
{
    return writeFile(path, O_APPEND, bytes);
}

int PosixFileWriter::rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

int PosixFileWriter::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

int PosixFileWriter::makeDir(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0755) == 0)
        return 0;
    // Saved first, because stat may overwrite errno. EEXIST counts as success only if the path is
    // a directory.
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    return error;
}

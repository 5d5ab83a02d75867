/*
 * Writes and reads small private files with POSIX calls. replace() completes a temporary file and
 * renames it over the target. read() opens first and judges the open descriptor, so the checks and
 * the bytes concern the same file even if the path is swapped meanwhile. The mode replace() gives
 * is the one read() demands.
 */
#include "core/PrivateFile.h"

#include "platform/PosixFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFile {

bool replace(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems; the random suffix keeps two writers apart.
    const QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                              + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Synced before the rename, or a crash could leave the final name on incomplete data.
    const bool written = PosixFileWriter::writeAll(fd, bytes.constData(), bytes.size()) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

namespace {

Read refused(Refusal why)
{
    return {Read::Status::refused, {}, why};
}

// What the open descriptor `fd` holds, judged before anything is read.
std::optional<Refusal> judge(int fd, qint64 limit)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Refusal::unreadable;
    if (!S_ISREG(st.st_mode))
        return Refusal::notRegular;
    if (st.st_uid != ::geteuid())
        return Refusal::otherOwner;
    // The mask includes the setuid, setgid and sticky bits, so 04600 is refused just like 0644.
    if ((st.st_mode & 07777) != 0600)
        return Refusal::openMode;
    if (st.st_size > limit)
        return Refusal::tooBig;
    return std::nullopt;
}

} // namespace

Read read(const QString& path, qint64 limit)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; O_NOFOLLOW makes a final
    // link fail with ELOOP.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Read{} : refused(errno == ELOOP ? Refusal::link : Refusal::unreadable);
    Read out = refused(Refusal::unreadable);
    if (const std::optional<Refusal> why = judge(fd, limit)) {
        out.refusal = *why;
    } else {
        QFile file;
        // DontCloseHandle leaves the descriptor to the close() below, which serves every branch
        // once.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            // One byte more than allowed tells a file that grew after the check.
            const QByteArray bytes = file.read(limit + 1);
            if (bytes.size() > limit) {
                out.refusal = Refusal::tooBig;
            } else if (file.error() == QFileDevice::NoError) {
                out.status = Read::Status::ok;
                out.bytes = bytes;
            }
        }
    }
    ::close(fd);
    return out;
}

} // namespace PrivateFile

/*
 * Runs a blocking loop on a pool thread that receives from a socket, writes each chunk to a file
 * and hashes it on request. The worker's task and the caller share ownership of the pump, so it
 * lives until both let go. Progress is published through atomics, while the lock covers the socket
 * descriptor and the abort flag.
 */
#include "ftp/FTPUploadPump.h"

#include "ftp/Sha256.h"
#include "platform/PosixFileWriter.h"

#include <QByteArray>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunk = 262'144;

} // namespace

FTPUploadPump::FTPUploadPump(int socketFd, int fileFd, bool digest)
    : m_socket(socketFd)
    , m_file(fileFd)
    , m_digest(digest)
    , m_lastByte(Clock::now().time_since_epoch().count())
{
}

std::shared_ptr<FTPUploadPump> FTPUploadPump::start(QThreadPool& pool, int socketFd, int fileFd, bool digest,
                                                    Done done)
{
    auto pump = std::make_shared<FTPUploadPump>(socketFd, fileFd, digest);
    pool.start([pump, done = std::move(done)] { pump->run(done); });
    return pump;
}

void FTPUploadPump::abort()
{
    std::lock_guard guard(m_lock);
    m_aborted = true;
    // Shutting down instead of closing wakes a blocked recv, yet keeps the descriptor number
    // reserved until the worker closes it.
    if (m_socket >= 0)
        shutdown(m_socket, SHUT_RDWR);
}

bool FTPUploadPump::peerClosed()
{
    std::lock_guard guard(m_lock);
    if (m_socket < 0)
        return true;
    // The zero timeout makes this a mere look, so the lock is not held waiting.
    pollfd p{m_socket, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void FTPUploadPump::run(const Done& done)
{
    Outcome out;
    QByteArray buf(kChunk, Qt::Uninitialized);
    Sha256 hash;
    for (;;) {
        const ssize_t n = recv(m_socket, buf.data(), buf.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out.dataError = n == 0 ? 0 : errno;
            break;
        }
        out.writeError = PosixFileWriter::writeAll(m_file, buf.constData(), n);
        if (out.writeError != 0)
            break;
        if (m_digest)
            hash.add(buf.constData(), n);
        out.bytes += n;
        m_bytes.store(out.bytes);
        m_lastByte.store(Clock::now().time_since_epoch().count());
    }
    bool aborted;
    {
        // Under one lock, abort() is either seen here and suppresses done, or comes later and
        // finds m_socket at -1.
        std::lock_guard guard(m_lock);
        aborted = m_aborted;
        ::close(m_socket);
        m_socket = -1;
    }
    out.closed = ::close(m_file) == 0;
    if (m_digest)
        out.digest = hash.result();
    if (!aborted)
        done(out);
}

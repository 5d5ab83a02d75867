/*
 * Gives each caller of Inhibit a pipe's read end as its lock and counts the locks still held by
 * polling the write ends it keeps.
 */
#include "FakeLogind.h"


#include <poll.h>
#include <unistd.h>

namespace testsupport {

FakeLogind::~FakeLogind()
{
    for (const int fd : m_writeEnds)
        close(fd);
}

int FakeLogind::heldLocks() const
{
    int held = 0;
    for (const int fd : m_writeEnds) {
        pollfd p{fd, POLLOUT, 0};
        // With every read end closed, the write end reports an error.
        if (poll(&p, 1, 0) >= 0 && !(p.revents & POLLERR))
            ++held;
    }
    return held;
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
{
    calls.append({what, who, why, mode});
    if (refuse) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        return {};
    }
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    QDBusUnixFileDescriptor lock(fds[0]); // keeps its own copy
    // The original must be closed here: left open, it would keep the pipe's read end alive and
    // heldLocks() would count the lock after its holder had let go.
    close(fds[0]);
    m_writeEnds.append(fds[1]);
    return lock;
}

} // namespace testsupport

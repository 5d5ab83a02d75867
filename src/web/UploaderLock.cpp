#include "web/UploaderLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

UploaderLock::Claim UploaderLock::claim(const QString& path)
{
    if (m_fd != -1)
        return Claim::held;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Claim::failed;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Claim::busy : Claim::failed;
    }
    m_fd = fd;
    return Claim::held;
}

void UploaderLock::release()
{
    if (m_fd == -1)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

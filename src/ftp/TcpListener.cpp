/*
 * Opens a listening socket and passes incoming connections on through accepted. listen binds,
 * learns the real port and arms a read notifier; from then on the event loop calls acceptAll
 * whenever connections wait. A shortage of descriptors goes to shedOne, which uses one reserve
 * descriptor shared by the listeners of the process.
 */
#include "ftp/TcpListener.h"

#include "ftp/FTPNet.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int bindAny(int family, quint16 port, int* fdOut)
{
    // Non-blocking, because acceptAll and shedOne may call accept4 with nothing waiting, and that
    // must not stall the event loop.
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int on = 1, off = 0;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int rc;
    if (family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        a.sin6_addr = in6addr_any;
        rc = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        rc = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    if (rc != 0 || ::listen(fd, 64) != 0) {
        // Saved first, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err;
    }
    *fdOut = fd;
    return 0;
}

// A descriptor kept in reserve: when the process runs out, it is given up
// for a moment to take the waiting connection and close it at once.
// Otherwise the connection would wait in the queue and wake the listener
// again and again.
int& spareDescriptor()
{
    static int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd;
}

void shedOne(int listener)
{
    int& spare = spareDescriptor();
    if (spare >= 0)
        ::close(spare);
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    // If this fails the reserve holds -1; the next call then skips the close and tries to refill
    // it again.
    spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

TcpListener::TcpListener(QObject* parent)
    : QObject(parent)
{
}

TcpListener::~TcpListener()
{
    close();
}

int TcpListener::listen(quint16 port)
{
    close();
    // Opens the reserve early, while descriptors are likely still free.
    spareDescriptor();
    int fd = -1;
    int err = bindAny(AF_INET6, port, &fd);
    // Only missing IPv6 leads to the IPv4 attempt; a taken port returns EADDRINUSE straight away.
    if (err == EAFNOSUPPORT || err == EADDRNOTAVAIL)
        err = bindAny(AF_INET, port, &fd);
    if (err != 0)
        return err;
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TcpListener::acceptAll);
    return 0;
}

void TcpListener::close()
{
    // The notifier goes before its descriptor, so it never watches a closed number.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TcpListener::acceptAll()
{
    QPointer<TcpListener> self(this);
    // A receiver of accepted may close or delete this listener, so both are checked before each
    // accept. With 20 connections waiting, 16 are taken now; the other 4 keep the socket readable
    // and wake the notifier again.
    for (int i = 0; i < 16 && self && m_fd >= 0; ++i) {
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            shedOne(m_fd);
            return;
        }
        if (fd < 0)
            return;
        FTPNet::applyTcp(fd);
        emit accepted(fd);
    }
}

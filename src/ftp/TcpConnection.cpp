/*
 * Ties a TCP socket to Qt's event loop: two notifiers report readiness, incoming bytes leave by
 * signal, and outgoing bytes wait in m_out until the kernel takes them. A connection is adopted
 * from a descriptor or made by connectTo, where the write notifier first reports the end of the
 * connect. Callbacks given to send run in order, once the bytes queued up to them are written or
 * given up. The object owns its descriptor until close, or until takeDescriptor hands it on.
 */
#include "ftp/TcpConnection.h"

#include "ftp/FTPNet.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString hostOf(const sockaddr_storage& a)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

TcpConnection::TcpConnection(QObject* parent)
    : QObject(parent)
{
}

TcpConnection::TcpConnection(int fd, QObject* parent)
    : QObject(parent)
{
    adopt(fd);
}

TcpConnection::~TcpConnection()
{
    close();
}

void TcpConnection::adopt(int fd)
{
    m_fd = fd;
    readAddresses();
    m_reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_reader->setEnabled(false);
    connect(m_reader, &QSocketNotifier::activated, this, &TcpConnection::readReady);
    m_writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    // An idle socket is nearly always writable, so an enabled notifier would fire without pause;
    // it is switched on only while a connect or unsent bytes are pending.
    m_writer->setEnabled(false);
    connect(m_writer, &QSocketNotifier::activated, this, [this] { m_connecting ? connectDone() : writeReady(); });
}

void TcpConnection::readAddresses()
{
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getpeername(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_peerHost = hostOf(a);
    // getpeername may have changed len to the length of the peer's address.
    len = sizeof a;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_localHost = hostOf(a);
}

TcpConnection* TcpConnection::connectTo(const QString& address, quint16 port, QObject* parent)
{
    auto* c = new TcpConnection(parent);
    sockaddr_storage to{};
    socklen_t len = 0;
    const QByteArray text = address.toLatin1();
    auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
    // inet_pton takes numeric addresses only, so nothing here blocks on a name lookup; a host name
    // leaves len at 0 and ends as EINVAL.
    if (inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        len = sizeof *v4;
    } else if (inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        len = sizeof *v6;
    }
    // Sent from the event loop, since the caller can connect to the signal only after it has the
    // returned object. With c as context, nothing is sent if c is deleted first.
    const auto failLater = [c](int error) {
        QTimer::singleShot(0, c, [c, error] { emit c->failed(error); });
    };
    if (len == 0) {
        failLater(EINVAL);
        return c;
    }
    const int fd = socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failLater(errno);
        return c;
    }
    FTPNet::applyTcp(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), len) != 0 && errno != EINPROGRESS) {
        // Saved first, because closing the descriptor may overwrite errno.
        const int err = errno;
        ::close(fd);
        failLater(err);
        return c;
    }
    c->m_connecting = true;
    c->adopt(fd);
    c->m_writer->setEnabled(true);
    return c;
}

void TcpConnection::connectDone()
{
    int err = 0;
    socklen_t len = sizeof err;
    // The socket turns writable after a failed connect as well; SO_ERROR tells the two apart.
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    m_connecting = false;
    m_writer->setEnabled(false);
    if (err != 0) {
        close();
        emit failed(err);
        return;
    }
    // The peer's address is not available while the connect is pending, so what adopt() read is
    // completed now.
    readAddresses();
    emit connected();
}

void TcpConnection::setReading(bool on, qsizetype chunk)
{
    m_chunk = chunk;
    if (m_reader)
        m_reader->setEnabled(on);
}

void TcpConnection::readReady()
{
    QByteArray buf(m_chunk, Qt::Uninitialized);
    const ssize_t n = recv(m_fd, buf.data(), buf.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n > 0) {
        buf.truncate(n);
        emit received(buf);
        return;
    }
    const int err = n == 0 ? m_sendError : errno;
    // A socket at its end stays readable, and the notifier would report it again and again.
    if (m_reader)
        m_reader->setEnabled(false);
    emit finished(err);
}

void TcpConnection::send(const QByteArray& bytes, std::function<void()> done)
{
    if (m_fd < 0 || m_connecting) {
        // The bytes are dropped, but the callback still runs, so a caller waiting for it goes on.
        if (done)
            done();
        return;
    }
    m_out.append(bytes);
    m_queued += bytes.size();
    // The mark is the running total of queued bytes. Counting from 0, sends of 100 and 50 bytes
    // are marked 100 and 150; once 120 bytes are written, only the first callback runs.
    if (done)
        m_callbacks.emplace_back(m_queued, std::move(done));
    writeReady();
}

void TcpConnection::writeReady()
{
    while (!m_out.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_out.constData(), m_out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // The peer is gone. A failed send takes the socket's error with
            // it, so it is kept for the reading side to report.
            m_sendError = errno;
            // Counts the lost bytes as written, so that flushCallbacks releases all waiting
            // callbacks.
            m_written = m_queued;
            m_out.clear();
            break;
        }
        m_out.remove(0, n);
        m_written += n;
    }
    if (m_writer)
        m_writer->setEnabled(!m_out.isEmpty());
    // The write side closes only when the queue is empty, so bytes queued before shutdownWrite()
    // still go out ahead of the end.
    if (m_shutdownWrite && m_out.isEmpty() && m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
    flushCallbacks();
}

void TcpConnection::shutdownWrite()
{
    m_shutdownWrite = true;
    if (m_fd >= 0 && !m_connecting)
        writeReady();
}

void TcpConnection::flushCallbacks()
{
    QPointer<TcpConnection> self(this);
    while (self && !m_callbacks.empty() && m_callbacks.front().first <= m_written) {
        // Moved out and erased before the call, because the callback may itself call send() or
        // close() and change the list. It may even delete the connection, which the guard pointer
        // notices.
        auto done = std::move(m_callbacks.front().second);
        m_callbacks.erase(m_callbacks.begin());
        done();
    }
}

// The notifiers may be the ones whose signal is being handled: they are
// switched off now and deleted later.
void TcpConnection::dropNotifiers()
{
    for (QSocketNotifier* n : {m_reader, m_writer}) {
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    }
    m_reader = nullptr;
    m_writer = nullptr;
}

void TcpConnection::close()
{
    dropNotifiers();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    m_connecting = false;
    // Waiting callbacks are dropped here without being run.
    m_callbacks.clear();
}

int TcpConnection::takeDescriptor()
{
    if (m_fd < 0 || m_connecting)
        return -1;
    const int fd = m_fd;
    dropNotifiers();
    // Gives up ownership, so a later close() or the destructor leaves the descriptor open for its
    // new owner.
    m_fd = -1;
    // Back to blocking mode: FTPUploadPump would take EAGAIN from an empty socket for the end of
    // the transfer.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

/*
 * Speaks FTP over blocking sockets, one step at a time. The control connection lives in one
 * descriptor, with a buffer for bytes that arrived beyond the current reply; a command is written
 * and then exactly one reply is taken. Data connections are separate descriptors handed to the
 * caller, who closes them. After a bare open() the greeting is still unread and must be taken with
 * reply(), or each later command gets the answer to the one before.
 */
#include "FtpTestClient.h"

#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Takes numeric addresses only, IPv4 tried before IPv6, with no name lookup. The port comes in
// host byte order; `len` is set only on success.
bool toAddress(const QString& host, quint16 port, sockaddr_storage* out, socklen_t* len)
{
    *out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(out);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
    const QByteArray text = host.toLatin1();
    if (inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        *len = sizeof *v4;
        return true;
    }
    if (inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        *len = sizeof *v6;
        return true;
    }
    return false;
}

// Ten seconds for each blocking call, so a silent server ends a test step instead of hanging it.
void setTimeouts(int fd)
{
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

int connectSocket(int fd, const QString& host, quint16 port)
{
    sockaddr_storage to;
    socklen_t len = 0;
    if (fd < 0 || !toAddress(host, port, &to, &len))
        return -1;
    // Set before connecting, because on Linux the send time-out also limits how long connect() may
    // wait.
    setTimeouts(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FtpTestClient::FtpTestClient(QString host, quint16 port, SocketMaker makeSocket)
    : m_host(std::move(host))
    , m_port(port)
    , m_makeSocket(std::move(makeSocket))
{
}

FtpTestClient::~FtpTestClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FtpTestClient::newSocket(int family) const
{
    if (m_makeSocket)
        return m_makeSocket(family);
    return socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

QString FtpTestClient::connect(const QString& sourceAddress)
{
    return open(sourceAddress) ? reply() : QString();
}

bool FtpTestClient::open(const QString& sourceAddress)
{
    const int family = m_host.contains(QLatin1Char(':')) ? AF_INET6 : AF_INET;
    int fd = newSocket(family);
    if (fd >= 0 && !sourceAddress.isEmpty()) {
        sockaddr_storage from;
        socklen_t len = 0;
        // Source port 0 lets the system pick one; only the address is fixed.
        toAddress(sourceAddress, 0, &from, &len);
        bind(fd, reinterpret_cast<sockaddr*>(&from), len);
    }
    m_fd = connectSocket(fd, m_host, m_port);
    return m_fd >= 0;
}

// Gathers lines until one has a space in fourth place and the same three-digit code as the first.
// With "220-Hello" then "220 Ready", the dash keeps the loop going and the second line ends it.
// Bytes after that line stay buffered for the next call. If the stream ends or times out first,
// the lines gathered so far are returned.
QString FtpTestClient::reply()
{
    QStringList lines;
    for (;;) {
        const qsizetype nl = m_buf.indexOf("\r\n");
        if (nl >= 0) {
            const QString line = QString::fromUtf8(m_buf.left(nl));
            m_buf.remove(0, nl + 2);
            lines.append(line);
            if (line.size() > 3 && line.at(3) == QLatin1Char(' ') && lines.first().left(3) == line.left(3))
                return lines.join(QStringLiteral("\r\n"));
            continue;
        }
        char chunk[4096];
        const ssize_t n = m_fd < 0 ? -1 : recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return lines.join(QStringLiteral("\r\n"));
        m_buf.append(chunk, n);
    }
}

void FtpTestClient::sendRaw(const QByteArray& bytes)
{
    sendAll(m_fd, bytes);
}

QString FtpTestClient::cmd(const QString& line)
{
    sendRaw((line + QStringLiteral("\r\n")).toUtf8());
    return reply();
}

// The reply to USER is read and dropped, which keeps replies in step with commands; the result is
// the reply to PASS.
QString FtpTestClient::login(const QString& user, const QString& pass)
{
    cmd(QStringLiteral("USER ") + user);
    return cmd(QStringLiteral("PASS ") + pass);
}

int FtpTestClient::openPassive(bool extended)
{
    return connectPassive(cmd(extended ? QStringLiteral("EPSV") : QStringLiteral("PASV")));
}

int FtpTestClient::connectPassive(const QString& r)
{
    const bool extended = r.startsWith(QLatin1String("229"));
    quint16 port = 0;
    QString host = m_host;
    if (extended) {
        const qsizetype at = r.indexOf(QLatin1String("(|||"));
        if (at < 0)
            return -1;
        port = quint16(r.mid(at + 4).section(QLatin1Char('|'), 0, 0).toUInt());
    } else {
        const QStringList n = r.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(','));
        if (n.size() != 6)
            return -1;
        host = n.mid(0, 4).join(QLatin1Char('.'));
        port = quint16(n[4].toUInt() * 256 + n[5].toUInt());
    }
    const int family = host.contains(QLatin1Char(':')) ? AF_INET6 : AF_INET;
    return connectSocket(newSocket(family), host, port);
}

QString FtpTestClient::localAddress() const
{
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&a)->sin_addr, text, sizeof text);
    else
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

int FtpTestClient::listenActive(QString* portArgument)
{
    const int fd = newSocket(AF_INET);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress().toLatin1().constData(), &a.sin_addr);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0)
        return -1;
    // The socket was bound to port 0, so the port the system chose has to be read back. Port 50000
    // is then written as "195,80": high byte, then low byte.
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const quint16 port = ntohs(a.sin_port);
    *portArgument = localAddress().replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(',')
        + QString::number(port >> 8) + QLatin1Char(',') + QString::number(port & 0xff);
    // On Linux the receive time-out also applies to accept(), so acceptOne() does not wait forever
    // for a server that never connects.
    setTimeouts(fd);
    return fd;
}

// Closes the listener whether or not a connection came, so a listener serves one transfer and must
// not be used again.
int FtpTestClient::acceptOne(int listener)
{
    const int fd = accept(listener, nullptr, nullptr);
    ::close(listener);
    if (fd >= 0)
        setTimeouts(fd);
    return fd;
}

QString FtpTestClient::store(const QString& name, const QByteArray& data, QString* preliminary)
{
    const int data_fd = openPassive();
    const QString first = cmd(QStringLiteral("STOR ") + name);
    if (preliminary)
        *preliminary = first;
    // Without a data connection or a 150 no data is sent, and the reply to STOR is the result.
    if (data_fd < 0 || !first.startsWith(QLatin1String("150"))) {
        if (data_fd >= 0)
            ::close(data_fd);
        return first;
    }
    sendAll(data_fd, data);
    ::close(data_fd);
    // Closing the data connection is what marks the end of the file, so the final reply can only
    // be awaited after it.
    return reply();
}

// Repeats after partial sends and stops silently on an error or time-out; a negative descriptor
// sends nothing. MSG_NOSIGNAL keeps a connection closed by the peer from killing the test process
// with SIGPIPE.
void FtpTestClient::sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

void FtpTestClient::resetClose(int fd)
{
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// Data still arriving is thrown away. A reset or a time-out counts as false, so this tells an
// orderly close from both.
bool FtpTestClient::waitClosed()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
    }
}

void FtpTestClient::reset()
{
    resetClose(m_fd);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another socket.
    m_fd = -1;
}

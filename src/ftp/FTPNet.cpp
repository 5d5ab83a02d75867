/*
 * Sets TCP options on sockets, probes a local port, and turns error numbers and addresses into
 * short texts. The functions keep no state between calls and can be used in any order;
 * lanAddresses() builds on isDottedQuad() to filter what the system lists.
 */
#include "ftp/FTPNet.h"

#include "core/AsciiText.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FTPNet {

void applyTcp(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void applyKeepAlive(int fd, KeepAlive keepAlive)
{
    const int on = 1;
    // The option takes milliseconds: controlKeepAlive gives 10 + 2 × 5 = 20 s, so 20000 here.
    const unsigned int userTimeoutMs = unsigned(keepAlive.seconds()) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &keepAlive.idle, sizeof keepAlive.idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &keepAlive.interval, sizeof keepAlive.interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &keepAlive.probes, sizeof keepAlive.probes);
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

QString why(int error)
{
    switch (error) {
    case 0: return QStringLiteral("FIN");
    case EPIPE: return QStringLiteral("EPIPE");
    case ENETDOWN: return QStringLiteral("ENETDOWN");
    case ENETUNREACH: return QStringLiteral("ENETUNREACH");
    case ECONNABORTED: return QStringLiteral("ECONNABORTED");
    case ECONNRESET: return QStringLiteral("ECONNRESET");
    case ETIMEDOUT: return QStringLiteral("ETIMEDOUT");
    case EHOSTDOWN: return QStringLiteral("EHOSTDOWN");
    case EHOSTUNREACH: return QStringLiteral("EHOSTUNREACH");
    default: return QStringLiteral("POSIX ") + QString::number(error);
    }
}

bool isAddrInUse(int error)
{
    return error == EADDRINUSE;
}

bool someoneListens(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Without a socket the question stays open, and the answer is then "yes", as it is for a probe
    // that gets no result in time.
    if (fd < 0)
        return true;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answer = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        answer = true;
    } else if (errno == EINPROGRESS) {
        // A non-blocking connect turns writable when it ends, in success or failure, so SO_ERROR
        // has to tell the two apart: 0 is a connection, ECONNREFUSED means nobody listens.
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 300) <= 0) {
            answer = true;
        } else {
            int err = 0;
            socklen_t len = sizeof err;
            answer = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    close(fd);
    return answer;
}

QString ip(const QString& host)
{
    if (host.isEmpty())
        return QStringLiteral("?");
    QString text = host.section(QLatin1Char('%'), 0, 0);
    if (text.startsWith(QLatin1String("::ffff:"), Qt::CaseInsensitive))
        text = text.mid(7);
    return text;
}

bool isLoopback(const QString& address)
{
    return address.startsWith(QLatin1String("127.")) || address == QLatin1String("::1")
        || address == QLatin1String("localhost");
}

bool isDottedQuad(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        // "1..2.3" splits into an empty part and is refused here. The limit of three characters
        // also keeps toInt() below from overflowing; leading zeros such as "010" pass.
        if (p.isEmpty() || p.size() > 3)
            return false;
        if (!std::all_of(p.begin(), p.end(), AsciiText::isDigit))
            return false;
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

QStringList lanAddresses(const QList<NetInterfaces::Entry>& entries)
{
    static const QStringList kPhysical{QStringLiteral("wl"), QStringLiteral("en"), QStringLiteral("eth")};
    static const QStringList kVirtual{QStringLiteral("docker"), QStringLiteral("veth"), QStringLiteral("br-"),
                                      QStringLiteral("virbr"), QStringLiteral("tun"), QStringLiteral("tap")};
    const auto startsWithAny = [](const QString& name, const QStringList& prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return name.startsWith(p); });
    };
    QStringList out;
    for (const NetInterfaces::Entry& e : entries) {
        if (!e.ipv4 || !e.up || !e.running || e.loopback)
            continue;
        // Names are judged by prefix alone: "wlan0" and "enp3s0" pass, "docker0" and "virbr0" do
        // not.
        if (!startsWithAny(e.name, kPhysical) || startsWithAny(e.name, kVirtual))
            continue;
        // A repeated address keeps its first place, so the order of the entries is preserved.
        if (!isDottedQuad(e.address) || e.address.startsWith(QLatin1String("169.254")) || out.contains(e.address))
            continue;
        out.append(e.address);
    }
    return out;
}

} // namespace FTPNet

#include "ServerRig.h"

#include "ftp/FTPLog.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound to a port the system picks, on every interface as a
// server's listener binds it (IPv6 with IPv4-mapped peers, else IPv4), and
// willing to share it; -1 when none can be had.
int bindAnyPort(int family)
{
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1, off = 0;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage a{};
    socklen_t len = sizeof(sockaddr_in);
    a.ss_family = sa_family_t(family);
    if (family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        len = sizeof(sockaddr_in6);
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

// The socket is never closed: its port stays bound, without listening, until
// the process ends. The system then gives the port to no other program's
// listener or connection (tests run side by side), while a server of this
// process can still listen on it.
quint16 freePort()
{
    int fd = bindAnyPort(AF_INET6);
    if (fd < 0)
        fd = bindAnyPort(AF_INET);
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

ServerRig::ServerRig()
    : env(settings, credentials, power, home.paths())
{
    env.ports = {freePort(), freePort()};
    env.checkPort = freePort();
    env.autoTick = false;
    env.refusedLoginMs = 20;
    env.interfaces = [this] { return std::optional<QList<NetInterfaces::Entry>>(interfaces); };
}

FTPServer& ServerRig::make()
{
    server = std::make_unique<FTPServer>(env);
    return *server;
}

FTPServer& ServerRig::running()
{
    if (!server)
        make();
    server->setEnabled(true);
    if (!testsupport::waitUntil([&] { return server->listeningPorts().size() == 2 && server->checkListening(); }))
        ADD_FAILURE() << "the server does not listen on all its ports:\n"
                      << linesOfKind(logLines(), QStringLiteral("server")).join(QLatin1Char('\n')).toStdString();
    return *server;
}

QStringList ServerRig::logLines() const
{
    FTPLog::flush();
    const QString path = server ? server->logPath() : home.paths().logs() + QStringLiteral("/ftp.log");
    return QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

PartsRig::~PartsRig()
{
    FTPLog::flush();
}

QStringList PartsRig::logLines() const
{
    FTPLog::flush();
    return QString::fromUtf8(readFile(events.path())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList linesOfKind(const QStringList& lines, const QString& kind)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.section(QLatin1Char('\t'), 2, 2) == kind)
            out.append(l.section(QLatin1Char('\t'), 3));
    return out;
}

bool isPasswordText(const QString& p)
{
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    return p.size() == 8 && std::all_of(p.begin(), p.end(), [](QChar c) { return alphabet.contains(c); });
}

QString storedPassword(const MemoryCredentialStore& store)
{
    return store.secrets.value(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"));
}

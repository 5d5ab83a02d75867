#include "ServerRig.h"

#include "ftp/FTPLog.h"
#include "ftp/TcpListener.h"

quint16 freePort()
{
    TcpListener probe;
    probe.listen(0);
    return probe.port();
}

ServerRig::ServerRig()
    : env(settings, credentials, power, home.paths())
{
    env.ports = {freePort(), freePort()};
    env.checkPort = freePort();
    env.autoTick = false;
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
    testsupport::waitUntil([&] { return server->listeningPorts().size() == 2 && server->checkListening(); });
    return *server;
}

QStringList ServerRig::logLines() const
{
    FTPLog::flush();
    const QString path = server ? server->logPath() : home.paths().logs() + QStringLiteral("/ftp.log");
    return QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    testsupport::waitUntil([&] { return server->listeningPorts().size() == 2 && server->checkListening(); });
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

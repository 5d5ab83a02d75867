/*
 * Writes a D-Bus configuration into a temporary folder, starts dbus-daemon on it and hands out
 * connections to that bus. The constructor goes step by step, service files, bus.conf, daemon,
 * address, and returns at the first step that fails. m_address is set last, so an empty address is
 * what isRunning() reports as failure. connect() records each connection name for the destructor
 * to close before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace testsupport {

PrivateBus::PrivateBus(const QList<Activatable>& activatable)
{
    const QString services = m_dir.path() + QStringLiteral("/services");
    if (!QDir().mkpath(services))
        return;
    for (const Activatable& a : activatable) {
        QFile service(services + QLatin1Char('/') + a.name + QStringLiteral(".service"));
        if (!service.open(QIODevice::WriteOnly))
            return;
        service.write("[D-BUS Service]\nName=" + a.name.toUtf8() + "\nExec=" + a.exec.toUtf8() + "\n");
    }
    const QString config = m_dir.path() + QStringLiteral("/bus.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=" + m_dir.path().toUtf8() + "</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <servicedir>" + services.toUtf8() + "</servicedir>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n");
    // Closing flushes the buffered text, so the daemon started next reads a complete file.
    f.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // Waits for a whole line, since the address may arrive in pieces. A daemon that exits early
    // ends the wait, and the empty read leaves m_address empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        // Collects a killed process; after a normal exit it returns at once.
        m_daemon.waitForFinished(3000);
    }
}

QDBusConnection PrivateBus::connect()
{
    // connectToBus() gives back an existing connection when its name is already in use, so each
    // call needs a fresh name.
    const QString name = QStringLiteral("vorbel-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace testsupport

#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A dbus-daemon of the test's own, so tests can talk to fake system services
// (notifications, logind) over real D-Bus without touching the machine's
// buses. isRunning() is false when dbus-daemon cannot be started.
class PrivateBus {
public:
    // A name the bus starts a program for when it is called and nobody owns it.
    struct Activatable {
        QString name;
        QString exec; // the command line
    };

    explicit PrivateBus(const QList<Activatable>& activatable = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // The bus's address, for programs the test starts (DBUS_SESSION_BUS_ADDRESS).
    const QString& address() const { return m_address; }
    // A new connection to the bus (each has its own unique name).
    QDBusConnection connect();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace testsupport

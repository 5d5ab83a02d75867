#pragma once

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QProcess>

#include <memory>
#include <optional>

namespace testsupport {

// A session bus of the test's own, made the process's session bus (one a
// process: Qt and libsecret keep their connection to it for the process's
// life), with the names it starts programs for, and on it, once started, the
// desktop's keyring: gnome-keyring-daemon's secret service, in a home of its
// own. Every process started here ends with it.
class DesktopKeyring {
public:
    explicit DesktopKeyring(const QList<PrivateBus::Activatable>& activatable = {});
    ~DesktopKeyring();
    DesktopKeyring(const DesktopKeyring&) = delete;
    DesktopKeyring& operator=(const DesktopKeyring&) = delete;

    // dbus-daemon and gnome-keyring-daemon can run here.
    static bool available();
    bool busRunning() const { return m_bus.isRunning(); }
    // A new connection to the bus.
    QDBusConnection connect() { return m_bus.connect(); }

    // The home names a "login" keyring as the default one, as a desktop's
    // first login leaves it; called before `start`. Without it the daemon
    // makes none: no keyring was ever made.
    void nameLoginKeyring();
    // Starts the daemon and waits until its secret service is on the bus.
    // With `password`, as a login does: the login keyring is unlocked with
    // it (made with it when new). Without, the keyring stays locked.
    bool start(const std::optional<QByteArray>& password);
    // Ends the daemon and waits until its secret service has left the bus.
    void stop();
    // Holds the daemon's process still (it keeps its name on the bus and
    // answers nothing), and lets it go on.
    void pause();
    void resume();
    bool running();

    // Locks the login keyring through the secret service, as the desktop
    // does at login without the keyring's password, or when the user locks it.
    bool lock();
    // Unlocks the login keyring with its password, through the daemon's own
    // unlock (no prompt).
    bool unlock(const QByteArray& password);
    // Keeps `secret` in the default keyring under `service` and `key` as
    // QtKeychain does, without touching this process's libsecret.
    bool keep(const QString& service, const QString& key, const QString& secret);

private:
    // A session of the secret service that carries secrets as they are.
    QString plainSession(QDBusConnection& c);

    TempHome m_home;
    PrivateBus m_bus;
    QDBusConnection m_watch{QString()}; // sees who owns the secret service's name
    std::unique_ptr<QProcess> m_daemon;
};

} // namespace testsupport

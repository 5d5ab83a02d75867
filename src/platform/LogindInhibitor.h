#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// Keeps the system from suspending on its own while held: an "idle" block
// lock of systemd-logind (org.freedesktop.login1), held as long as the file
// descriptor logind hands out stays open. Asking is asynchronous, so a slow
// or missing logind never stalls the caller; without one the lock is simply
// not held and "not available" is logged.
class LogindInhibitor : public QObject {
    Q_OBJECT
public:
    explicit LogindInhibitor(QDBusConnection systemBus, QObject* parent = nullptr);

    // Asks for the lock unless it is held or being asked for.
    void acquire(const QString& who, const QString& why);
    // Gives the lock up (an answer still on its way is dropped when it comes).
    void release();
    bool isHeld() const { return m_lock.isValid(); }

private:
    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_wanted = false;
    bool m_asking = false;
    bool m_reported = false; // "not available" was logged since the last success
};

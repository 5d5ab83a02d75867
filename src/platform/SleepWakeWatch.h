#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

// Calls back each time the machine wakes from sleep, as systemd-logind
// (org.freedesktop.login1) announces it with PrepareForSleep(false) on the
// system bus. Without a bus or logind nothing is reported and "not
// available" is logged once.
class SleepWakeWatch : public QObject {
    Q_OBJECT
public:
    SleepWakeWatch(QDBusConnection systemBus, std::function<void()> woke, QObject* parent = nullptr);

    // The signal is subscribed to.
    bool watching() const { return m_watching; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    std::function<void()> m_woke;
    bool m_watching = false;
};

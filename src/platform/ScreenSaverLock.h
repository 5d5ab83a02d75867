#pragma once

#include "platform/SleepLock.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Keeps the display from blanking and the desktop from idling into sleep
// while held: an inhibition of the desktop's screen saver
// (org.freedesktop.ScreenSaver on the session bus), ended by its cookie.
// Asking is asynchronous; without a screen saver service the lock is simply
// not held. A release that comes before the answer ends the inhibition as
// soon as the answer arrives.
class ScreenSaverLock : public QObject, public SleepLock {
    Q_OBJECT
public:
    explicit ScreenSaverLock(QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~ScreenSaverLock() override;

    bool isHeld() const override { return m_cookie.has_value(); }
    void hold(const QString& reason) override;
    void release() override;

private:
    void uninhibit(uint cookie);

    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    bool m_wanted = false;
    bool m_asking = false;
};

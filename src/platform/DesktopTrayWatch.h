#pragma once

#include "platform/TrayWatch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <chrono>
#include <functional>

// The tray as a Linux desktop offers it: a StatusNotifier host, which
// registers "org.kde.StatusNotifierWatcher" on the session bus (watched on
// the bus, so a host that starts later is seen at once), or whatever `probe`
// finds, such as an X11 tray a panel holds, looked for again every `every`
// while no host is on the bus. The bus is asked without waiting for its
// answer.
class DesktopTrayWatch : public TrayWatch {
    Q_OBJECT
public:
    DesktopTrayWatch(QDBusConnection sessionBus, std::function<bool()> probe, std::chrono::milliseconds every,
                     QObject* parent = nullptr);

    bool available() const override { return m_available; }

private:
    void look();

    std::function<bool()> m_probe;
    QDBusServiceWatcher m_hosts;
    QTimer m_again;
    bool m_host = false;
    bool m_available = false;
};

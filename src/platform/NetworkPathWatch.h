#pragma once

#include "platform/NetInterfaces.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// Tells whether the machine has a usable network path, at once and after
// every change. It follows the system's network information service when
// one is available and otherwise looks at the interfaces every few seconds.
// Reports come on the thread that made the watch (the main thread) and may
// repeat an unchanged state.
class NetworkPathWatch : public QObject {
    Q_OBJECT
public:
    // `pollMs` is the period of the fallback look at the interfaces.
    explicit NetworkPathWatch(std::function<void(bool satisfied)> report, int pollMs = 5000, QObject* parent = nullptr);

    // True while the system service is followed (false: the fallback polls).
    bool followsSystem() const { return m_followsSystem; }

    // A usable path: some interface other than loopback is up and running with an address.
    static bool usable(const QList<NetInterfaces::Entry>& entries);

private:
    void poll();

    std::function<void(bool)> m_report;
    QTimer m_poll;
    bool m_followsSystem = false;
};

/*
 * Combines two sources into one answer, whether a tray is available. Owner changes on the bus and
 * the reply to the first query set m_host; these and the timer all end in look, which emits only
 * when the combined answer differs from the last.
 */
#include "platform/DesktopTrayWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

DesktopTrayWatch::DesktopTrayWatch(QDBusConnection sessionBus, std::function<bool()> probe,
                                   std::chrono::milliseconds every, QObject* parent)
    : TrayWatch(parent)
    , m_probe(std::move(probe))
    , m_hosts(kWatcher, sessionBus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_hosts, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                m_host = !owner.isEmpty();
                look();
            });
    m_again.setInterval(every);
    connect(&m_again, &QTimer::timeout, this, &DesktopTrayWatch::look);
    m_again.start();
    // Nobody can be connected to the signal yet during construction, so this result is seen
    // through available().
    if (!sessionBus.isConnected() || !sessionBus.interface()) {
        look();
        return;
    }
    // The first look follows the bus's answer: a host already there is
    // preferred to the probe.
    auto* asked = new QDBusPendingCallWatcher(sessionBus.interface()->asyncCall(QStringLiteral("NameHasOwner"), kWatcher), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<bool> reply = *call;
        // An owner change may arrive before this reply, so a false or failed reply does not undo
        // it.
        m_host = m_host || (reply.isValid() && reply.value());
        call->deleteLater();
        look();
    });
}

void DesktopTrayWatch::look()
{
    // The probe runs only without a host; an empty probe counts as no tray.
    const bool now = m_host || (m_probe && m_probe());
    if (now == m_available)
        return;
    m_available = now;
    emit availableChanged(now);
}

/*
 * Reports the path's state from one of two sources, chosen once in the constructor: Qt's
 * reachability signal, or a timer that runs poll(). While the system service is followed the timer
 * never starts, but poll() still steps in whenever the service's state is Unknown.
 */
#include "platform/NetworkPathWatch.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPath, "vorbel.netpath")

NetworkPathWatch::NetworkPathWatch(std::function<void(bool)> report, int pollMs, QObject* parent)
    : QObject(parent)
    , m_report(std::move(report))
{
    using Info = QNetworkInformation;
    if (Info::loadBackendByFeatures(Info::Feature::Reachability) && Info::instance()) {
        Info* info = Info::instance();
        auto forward = [this](Info::Reachability r) {
            // An unknown state says nothing; the interfaces decide.
            if (r == Info::Reachability::Unknown)
                poll();
            else
                m_report(r != Info::Reachability::Disconnected);
        };
        connect(info, &Info::reachabilityChanged, this, forward);
        m_followsSystem = true;
        // Queued, so the first report comes from the event loop after the constructor has
        // returned, not from inside it.
        QMetaObject::invokeMethod(this, [forward, info] { forward(info->reachability()); }, Qt::QueuedConnection);
        return;
    }
    qCInfo(lcPath) << "no network information service: looking at the interfaces instead";
    connect(&m_poll, &QTimer::timeout, this, &NetworkPathWatch::poll);
    m_poll.start(pollMs);
    QMetaObject::invokeMethod(this, &NetworkPathWatch::poll, Qt::QueuedConnection);
}

bool NetworkPathWatch::usable(const QList<NetInterfaces::Entry>& entries)
{
    // One entry must meet all three conditions. With only "lo" up and running the answer is false,
    // as it is for an empty list.
    return std::any_of(entries.begin(), entries.end(),
                       [](const NetInterfaces::Entry& e) { return e.up && e.running && !e.loopback; });
}

void NetworkPathWatch::poll()
{
    const std::optional<QList<NetInterfaces::Entry>> entries = NetInterfaces::list();
    // Without a readable list nothing is known: no report.
    if (entries)
        m_report(usable(*entries));
}

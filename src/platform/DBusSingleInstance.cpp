#include "platform/DBusSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Application");
// A running copy that does not answer within this time is taken for hung.
constexpr int kAnswerMs = 10'000;

} // namespace

DBusSingleInstance::DBusSingleInstance(QDBusConnection bus, QString name, QObject* parent)
    : SingleInstance(parent)
    , m_bus(std::move(bus))
    , m_name(std::move(name))
{
}

DBusSingleInstance::~DBusSingleInstance()
{
    if (!m_registered)
        return;
    m_bus.unregisterService(m_name);
    m_bus.unregisterObject(objectPath(m_name));
}

QString DBusSingleInstance::objectPath(const QString& name)
{
    return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
}

SingleInstance::Claim DBusSingleInstance::claim()
{
    if (m_registered)
        return Claim::first;
    if (!m_bus.isConnected())
        return Claim::unavailable;
    // The object is in place before the name is, so an Activate that comes
    // right after the name was taken finds it.
    if (!m_bus.registerObject(objectPath(m_name), kInterface, this, QDBusConnection::ExportScriptableSlots))
        return Claim::unavailable;
    // Not queued and not replaceable: the name is ours only while no other copy holds it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return Claim::first;
    }
    m_bus.unregisterObject(objectPath(m_name));
    return reply.isValid() ? Claim::running : Claim::unavailable;
}

void DBusSingleInstance::activateRunning(std::function<void(bool)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_name, objectPath(m_name), kInterface, QStringLiteral("Activate"));
    call << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        done(!w->isError());
    });
}

void DBusSingleInstance::Activate(const QVariantMap&)
{
    emit activated();
}

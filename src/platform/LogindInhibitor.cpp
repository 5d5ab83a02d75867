/*
 * Takes and gives up a logind idle lock, with at most one D-Bus call under way at a time.
 * acquire() notes the wish and sends the call; the reply handler keeps the descriptor only if the
 * wish still stands, and release() drops both wish and descriptor. A failed call is not repeated
 * here: the next acquire() asks again.
 */
#include "platform/LogindInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInhibit, "vorbel.power")

LogindInhibitor::LogindInhibitor(QDBusConnection systemBus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(systemBus))
{
}

void LogindInhibitor::acquire(const QString& who, const QString& why)
{
    // Set before the early return: after a release() and a new acquire() during one call, the
    // pending reply then serves the new wish.
    m_wanted = true;
    if (isHeld() || m_asking)
        return;
    if (!m_bus.isConnected()) {
        if (!m_reported)
            qCWarning(lcInhibit) << "sleep prevention not available: no D-Bus system bus";
        m_reported = true;
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    message << QStringLiteral("idle") << who << why << QStringLiteral("block");
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError()) {
            if (!m_reported)
                qCWarning(lcInhibit).noquote() << "sleep prevention not available:" << reply.error().message();
            m_reported = true;
            return;
        }
        m_reported = false;
        if (m_wanted && !isHeld())
            m_lock = reply.value(); // otherwise the descriptor closes with the reply
    });
}

void LogindInhibitor::release()
{
    m_wanted = false;
    // Dropping the last copy of the descriptor closes it, and that ends the lock.
    m_lock = QDBusUnixFileDescriptor();
}

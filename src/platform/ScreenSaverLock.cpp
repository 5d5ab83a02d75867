/*
 * Holds and ends a screen saver inhibition through asynchronous D-Bus calls. Two facts are kept
 * apart: m_wanted is what the caller last asked for, while m_cookie is what the service has
 * granted. The reply handler brings them together, so hold and release may come in any order while
 * a request is under way.
 */
#include "platform/ScreenSaverLock.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenSaver, "vorbel.display")

namespace {

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

} // namespace

ScreenSaverLock::ScreenSaverLock(QDBusConnection sessionBus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(sessionBus))
{
}

ScreenSaverLock::~ScreenSaverLock()
{
    release();
}

void ScreenSaverLock::hold(const QString& reason)
{
    m_wanted = true;
    // One request at a time: in hold, release, hold before the answer, the last call only sets
    // m_wanted again, and the pending answer serves it.
    if (isHeld() || m_asking)
        return;
    if (!m_bus.isConnected()) {
        qCInfo(lcScreenSaver) << "display sleep prevention not available: no D-Bus session bus";
        return;
    }
    QDBusMessage message = call(QStringLiteral("Inhibit"));
    message << QCoreApplication::applicationName() << reason;
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_asking = false;
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcScreenSaver).noquote() << "display sleep prevention not available:" << reply.error().message();
            return;
        }
        // A release during the wait had no cookie to give back, so the inhibition just granted is
        // ended here.
        if (m_wanted)
            m_cookie = reply.value();
        else
            uninhibit(reply.value());
    });
}

void ScreenSaverLock::release()
{
    m_wanted = false;
    // Emptying m_cookie along with reading it makes a second release do nothing.
    if (const std::optional<uint> cookie = std::exchange(m_cookie, std::nullopt))
        uninhibit(*cookie);
}

void ScreenSaverLock::uninhibit(uint cookie)
{
    QDBusMessage message = call(QStringLiteral("UnInhibit"));
    message << cookie;
    m_bus.asyncCall(message, 5000);
}

/*
 * Sends notifications in up to three steps: post moves to the object's own thread, learns once
 * whether the server reads markup, then notify sends the message. Replies arrive through watchers,
 * so nothing blocks. Since m_markup and m_reported are used only on that thread, they need no
 * lock.
 */
#include "platform/FreedesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcNotify, "vorbel.notify")

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const int kTimeoutMs = 10000;

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

void FreedesktopNotifications::post(const QString& title, const QString& body, const std::optional<QString>& sound)
{
    if (QThread::currentThread() != thread()) {
        // The lambda holds copies of the texts, as the caller's strings may be gone when it runs.
        QMetaObject::invokeMethod(this, [=, this] { post(title, body, sound); }, Qt::QueuedConnection);
        return;
    }
    if (!m_bus.isConnected()) {
        unavailable(QStringLiteral("no D-Bus session bus"));
        return;
    }
    // Tests whether the answer is known, not whether it is true: a stored false also skips the
    // query.
    if (m_markup) {
        notify(title, body, sound);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities")), kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [=, this] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        // The notification is dropped and m_markup stays unset, so the next post asks again.
        if (reply.isError()) {
            unavailable(reply.error().message());
            return;
        }
        m_markup = reply.value().contains(QStringLiteral("body-markup"));
        notify(title, body, sound);
    });
}

void FreedesktopNotifications::notify(const QString& title, const QString& body, const std::optional<QString>& sound)
{
    QVariantMap hints;
    if (sound)
        hints.insert(QStringLiteral("sound-name"), *sound);
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The order and types follow the Notify signature: 0u replaces no earlier notification, the
    // empty string means no icon, the empty list no actions, and -1 leaves the display time to the
    // server.
    message << QCoreApplication::applicationName() << 0u << QString() << title
            << (m_markup.value_or(false) ? body.toHtmlEscaped() : body) << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [=, this] {
        watcher->deleteLater();
        if (watcher->isError())
            unavailable(watcher->error().message());
        else
            m_reported = false;
    });
}

void FreedesktopNotifications::unavailable(const QString& reason)
{
    // After one warning, further failures stay silent until a Notify call succeeds and clears the
    // flag.
    if (m_reported)
        return;
    m_reported = true;
    qCWarning(lcNotify).noquote() << "system notifications not available:" << reason;
}

SystemNotifications& SystemNotifications::shared()
{
    static FreedesktopNotifications* const instance = [] {
        auto* n = new FreedesktopNotifications(QDBusConnection::sessionBus());
        // Replies need a running event loop, so the object moves to the application's thread,
        // whichever thread asked first. Without an application object it stays on the calling
        // thread.
        if (QCoreApplication::instance())
            n->moveToThread(QCoreApplication::instance()->thread());
        return n;
    }();
    return *instance;
}

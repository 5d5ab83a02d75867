/*
 * Subscribes to logind's sleep signal on the bus it is handed and passes on the waking half of it
 * to one callback. When the bus or the subscription fails, the object stays inert and watching()
 * remains false.
 */
#include "platform/SleepWakeWatch.h"

#include <QDBusError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWake, "vorbel.wake")

SleepWakeWatch::SleepWakeWatch(QDBusConnection systemBus, std::function<void()> woke, QObject* parent)
    : QObject(parent)
    , m_woke(std::move(woke))
{
    if (!systemBus.isConnected()) {
        qCInfo(lcWake) << "wake detection not available: no D-Bus system bus";
        return;
    }
    // Only logind itself may announce a wake: the sender is bound to its name.
    m_watching = systemBus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                   this, SLOT(prepareForSleep(bool)));
    if (!m_watching)
        qCInfo(lcWake).noquote() << "wake detection not available:" << systemBus.lastError().message();
}

void SleepWakeWatch::prepareForSleep(bool sleeping)
{
    // The signal comes twice per sleep, with true before and false after. The callback is tested
    // because calling an empty std::function throws.
    if (!sleeping && m_woke)
        m_woke();
}

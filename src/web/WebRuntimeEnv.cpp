/*
 * Fills in the surroundings the web runtime uses in the running application: the clock, the web
 * address, the sleep lock, the network and wake watches, delayed jobs and the login item. Many of
 * them are functions the runtime calls later, so whatever they capture must still be usable long
 * after live() has returned. The probe address and the computer's name are settled once, while
 * live() runs.
 */
#include "web/WebRuntimeEnv.h"

#include "core/Links.h"
#include "platform/LogindSleepLock.h"
#include "core/SyncEngine.h"
#include "platform/MachineInfo.h"
#include "platform/NetworkPathWatch.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/SleepWakeWatch.h"
#include "web/WebAPIConfig.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QTimer>

WebRuntimeEnv WebRuntimeEnv::live(SyncEngine& engine, WebKeyStorage& keyStorage, SettingsStore& settings)
{
    WebRuntimeEnv e(engine.paths(), settings, keyStorage);
    e.clock = [] { return QDateTime::currentDateTime(); };
    // The engine is held weakly because the call may come after it is gone. Then, as for an
    // address without an origin, the answer is absent and WebRuntimeLoop::addressChanged keeps the
    // base it has.
    e.apiBase = [engine = QPointer<SyncEngine>(&engine)]() -> std::optional<QUrl> {
        if (!engine)
            return std::nullopt;
        const std::optional<QString> origin = Links::origin(engine->webURL());
        if (!origin)
            return std::nullopt;
        return QUrl(*origin);
    };
    e.power = std::make_shared<LogindSleepLock>();
    e.captiveProbe = probeAddress(settings);
    e.hostName = computerName();
    e.watchPath = [](std::function<void(bool)> report) -> std::shared_ptr<void> {
        return std::make_shared<NetworkPathWatch>(std::move(report));
    };
    e.watchWake = [](std::function<void()> report) -> std::shared_ptr<void> {
        return std::make_shared<SleepWakeWatch>(QDBusConnection::systemBus(), std::move(report));
    };
    e.uptime = [] { return Shell::uptime(); };
    e.loginItem = LoginItem::ofThisProgram();
    // The application object as context puts the job on that object's thread, and drops a job
    // still waiting when the object is destroyed.
    e.later = [](int ms, std::function<void()> job) { QTimer::singleShot(ms, QCoreApplication::instance(), std::move(job)); };
    return e;
}

std::optional<QString> WebRuntimeEnv::computerName()
{
    return MachineInfo::computerName();
}

QUrl WebRuntimeEnv::probeAddress(const SettingsStore& settings)
{
    // Only a plain web address with a host: the probe must be able to see
    // the portal's own answer, and it carries nothing of ours.
    const QUrl url(settings.string(captiveProbeKey).value_or(QString()).trimmed(), QUrl::StrictMode);
    // An https address, one with a user name or an unset setting ends at the default below.
    if (url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty() && url.userInfo().isEmpty())
        return url;
    return WebAPIConfig::defaultCaptiveProbe();
}

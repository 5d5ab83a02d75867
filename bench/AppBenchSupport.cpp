/*
 * Assembles the environments in which a benchmark runs the complete application model against
 * substitutes. appEnv starts from the live sync environment and swaps in memory-held credentials,
 * fake sleep locks and free ports. studioAppEnv builds on that result, adding a seeded key storage
 * and the fake studio's address.
 */
#include "AppBenchSupport.h"

#include "BenchSupport.h"
#include "FakeSleepLock.h"
#include "FakeStudio.h"
#include "MemoryCredentialStore.h"
#include "MemoryWebKeyStorage.h"
#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/WebRuntimeEnv.h"

#include <unistd.h>

namespace bench {

void prepareWebEngine()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

AppModelEnv appEnv(const AppPaths& paths, SettingsStore& settings)
{
    SyncEngineEnv sync = SyncEngineEnv::live();
    sync.notify = [](const QString&, const QString&) {};
    AppModelEnv env(paths, settings, std::make_shared<MemoryCredentialStore>(), std::make_shared<FakeSleepLock>(), sync);
    env.ftp.ports = {freePort()};
    env.ftp.checkPort = freePort();
    env.adjustWeb = [](WebRuntimeEnv& e) { e.power = std::make_shared<FakeSleepLock>(); };
    return env;
}

AppModelEnv studioAppEnv(const AppPaths& paths, SettingsStore& settings, const FakeStudio& studio)
{
    auto storage = std::make_shared<MemoryWebKeyStorage>();
    // The studio's base address serves as visible origin, as key of the stored slot and as the
    // webURL setting, so the three must stay the same string.
    storage->visibleOrigin = studio.base().toString();
    storage->storageByOrigin[storage->visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
    settings.setValue("webURL", studio.base().toString());
    AppModelEnv env = appEnv(paths, settings);
    env.keyStorage = storage;
    // Replaces the hook appEnv installed rather than adding to it, which is why the new hook sets
    // the fake sleep lock again.
    askStudioForNetwork(env, studio.base().toString());
    return env;
}

void askStudioForNetwork(AppModelEnv& env, const QString& base)
{
    env.adjustWeb = [probe = QUrl(base + QStringLiteral("/hotspot-detect.html"))](WebRuntimeEnv& e) {
        e.power = std::make_shared<FakeSleepLock>();
        e.captiveProbe = probe;
    };
}

} // namespace bench

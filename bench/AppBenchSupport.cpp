#include "AppBenchSupport.h"

#include "BenchSupport.h"
#include "FakeSleepLock.h"
#include "MemoryCredentialStore.h"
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

} // namespace bench

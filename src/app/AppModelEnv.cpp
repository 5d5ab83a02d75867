#include "app/AppModelEnv.h"

#include "core/PluginHealth.h"
#include "platform/CanberraSound.h"
#include "platform/LogindSleepLock.h"
#include "platform/KeychainCredentialStore.h"
#include "platform/SettingsStore.h"

#include <QDesktopServices>
#include <QGuiApplication>

AppModelEnv::AppModelEnv(AppPaths paths_, SettingsStore& settings_, std::shared_ptr<CredentialStore> credentials_,
                         std::shared_ptr<SleepLock> ftpPower_, SyncEngineEnv sync_)
    : paths(std::move(paths_))
    , settings(&settings_)
    , credentials(std::move(credentials_))
    , ftpPower(std::move(ftpPower_))
    , ftp(settings_, *credentials, *ftpPower, paths)
    , sync(std::move(sync_))
{
    // The inbox route needs Lightroom's plug-in: where none can be at work,
    // photos go the direct route unless the user chose otherwise.
    ftp.defaultRoute = PluginHealth::possible(paths) ? FTPRoute::lightroom : FTPRoute::direct;
}

AppModelEnv AppModelEnv::live()
{
    AppModelEnv env(AppPaths::live(), SettingsStore::standard(), std::make_shared<KeychainCredentialStore>(),
                    std::make_shared<LogindSleepLock>(), SyncEngineEnv::live());
    env.sound = std::make_shared<CanberraSound>();
    env.openURL = [](const QUrl& url) {
        // Only a graphical application can reach the desktop.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QDesktopServices::openUrl(url);
    };
    return env;
}

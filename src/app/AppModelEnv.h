#pragma once

#include "core/AppPaths.h"
#include "core/SyncEngineEnv.h"
#include "ftp/FTPServerEnv.h"
#include "tools/RuntimeToolsEnv.h"

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CredentialStore;
class SleepLock;
class SettingsStore;
class SoundPlayer;
class WebKeyStorage;
struct CloudInfoEnv;
struct SlideshowEnv;
struct TrashWatchEnv;
struct WebRuntimeEnv;

// Everything the application object takes from outside, so that a test can
// build the whole application over a temporary home.
struct AppModelEnv {
    AppModelEnv(AppPaths paths, SettingsStore& settings, std::shared_ptr<CredentialStore> credentials,
                std::shared_ptr<SleepLock> ftpPower, SyncEngineEnv sync);

    AppPaths paths;
    SettingsStore* settings;
    std::shared_ptr<CredentialStore> credentials; // the FTP password's store
    std::shared_ptr<SleepLock> ftpPower;          // the FTP server's sleep lock
    // The web storage the studio key lives in; empty: the studio pages' own.
    std::shared_ptr<WebKeyStorage> keyStorage;
    FTPServerEnv ftp;                             // over the four above
    SyncEngineEnv sync;
    std::shared_ptr<SoundPlayer> sound;           // the alarm sounds; none: silent
    RuntimeToolsEnv tools = RuntimeToolsEnv::live();
    std::function<QDateTime()> now = &QDateTime::currentDateTime;
    // Opens a web page in the browser or a folder in the file manager; false when nothing opened it.
    std::function<bool(const QUrl& url)> openURL;
    // The name of the screen that shows the main window; none without one.
    std::function<std::optional<QString>()> mainWindowScreen = [] { return std::nullopt; };
    // Changes the slideshow's environment before it is made (tests).
    std::function<void(SlideshowEnv&)> adjustSlides;
    // Changes the web runtime's live environment before the runtime is made (tests).
    std::function<void(WebRuntimeEnv&)> adjustWeb;
    // Changes the event list's environment before it is made (tests).
    std::function<void(CloudInfoEnv&)> adjustCloud;
    // Changes the deleted-folder watch's environment before it is made (tests).
    std::function<void(TrashWatchEnv&)> adjustTrash;
    // Quiet time before the delivered-photo flag is looked at again.
    int deliveredDelayMs = 1000;

    // The running application's environment.
    static AppModelEnv live();
};

#pragma once

#include "core/AppPaths.h"
#include "core/DeviceIdentity.h"
#include "core/LoginItem.h"
#include "core/VersionInfo.h"

#include <QDateTime>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class SleepLock;
struct UploaderConfig;
class SettingsStore;
class SyncEngine;
class WebKeyStorage;

// Everything the web runtime takes from its surroundings, so that tests run
// it without a network, a system bus or a real clock.
struct WebRuntimeEnv {
    // Starts watching something and calls back on the main thread; watching
    // ends when the handle is released.
    template <typename... Args>
    using Watch = std::function<std::shared_ptr<void>(std::function<void(Args...)> report)>;

    // The rest starts empty or at its default; a test fills in what it uses.
    WebRuntimeEnv(AppPaths paths, SettingsStore& defaults, WebKeyStorage& keyStorage)
        : paths(std::move(paths)), defaults(&defaults), keyStorage(&keyStorage)
    {
    }

    AppPaths paths;
    SettingsStore* defaults;                       // the runtime's settings
    std::function<QDateTime()> clock;              // now; callable from any thread
    std::function<std::optional<QUrl>()> apiBase;  // the gallery site's origin, asked at every use
    QList<QSslCertificate> trustedRoots;           // empty: the system's
    VersionInfo version = VersionInfo::current();
    std::shared_ptr<SleepLock> power;         // keeps the machine awake while photos wait
    WebKeyStorage* keyStorage;                     // the web storage the studio key lives in
    std::optional<QUrl> captiveProbe;              // absent: no captive-portal diagnosis
    std::optional<QString> hostName;               // the computer's name, for the device identity
    std::function<std::optional<QString>()> platformUUID = &DeviceIdentity::platformUUID;
    Watch<bool> watchPath;                         // network path: usable or not
    Watch<> watchWake;                             // wake from sleep
    std::function<double()> uptime;                // monotonic seconds (durations, notice throttle)
    std::function<void(int ms, std::function<void()> job)> later; // runs `job` on the main thread later
    bool pluginCarried = true;                     // the build carries the Lightroom plug-in: the texts shown may name it
    std::optional<LoginItem> loginItem;            // starting the application at login; absent: never touched
    std::function<void(UploaderConfig&)> adjustUploader;          // tests: quicker waits, another thumbnail maker

    // The settings key of the captive-portal probe's address.
    static inline const QString captiveProbeKey = QStringLiteral("captiveProbeURL");

    // The running application's environment: the auto-send controller's
    // folders and web address (read through a weak reference), the web
    // storage of the studio page, the system's network, wake and sleep
    // services, and the probe address from the settings (the usual
    // hotspot-detection page when unset or not a plain web address).
    static WebRuntimeEnv live(SyncEngine& engine, WebKeyStorage& keyStorage, SettingsStore& settings);

    // The computer's name as the live environment gives it.
    static std::optional<QString> computerName();
    // The probe address a setting names, or the default one.
    static QUrl probeAddress(const SettingsStore& settings);
};

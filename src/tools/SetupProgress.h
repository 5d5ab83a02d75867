#pragma once

#include "core/AppPaths.h"
#include "web/OnboardingProgress.h"
#include "tools/PluginInstallResult.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SettingsStore;
class StudioNotifications;
class SyncEngine;

// The plug-in's install results and the onboarding progress: records what
// the installer did (settings, log line, notice), decides whether Lightroom
// must still be restarted to load a new plug-in, and keeps the four
// onboarding steps current. Installing and every look at the plug-in's files
// run on a worker thread; results are published on the main thread.
class SetupProgress final : public QObject {
    Q_OBJECT
public:
    // An update is announced for this long at most.
    static constexpr qint64 restartWindow = 1209600; // 14 days

    // What the files say, read off the main thread.
    struct Files {
        std::optional<QString> installed; // version of the installed plug-in
        std::optional<QString> running;   // version the running plug-in logged
        bool foldersReady = false;
        bool operator==(const Files&) const = default;
    };

    // `codeOK` tells whether the web confirmed the key and a studio record is held.
    // An install is announced on `notices`.
    SetupProgress(AppPaths paths, SettingsStore& settings, SyncEngine& engine, StudioNotifications& notices,
                  std::function<QDateTime()> clock, std::function<bool()> codeOK, QObject* parent = nullptr);

    const std::optional<PluginInstallResult>& pluginInstall() const { return m_pluginInstall; }
    const OnboardingProgress& onboarding() const { return m_onboarding; }
    // The files have been looked at once (onboarding() holds their facts).
    bool onboardingKnown() const { return m_files.has_value(); }
    bool pluginRestartNeeded() const { return m_restartNeeded; }

    // The start-up update of an installed plug-in.
    void start();
    // The install button: copies the plug-in and makes the photo folders.
    QFuture<PluginInstallResult> installPlugin();
    // Records an installer result (main thread).
    void applyInstall(const PluginInstallResult& result);
    // Looks at the files again and republishes what changed; the future
    // finishes once a look that began after this call is applied.
    QFuture<void> refresh();
    // The user asks to read the agreement again: it counts as not accepted.
    void reopenAgreement();
    // The user closed the restart notice.
    void forgetUpdate();
    // Whether the build carries the Lightroom plug-in: without one, the
    // install button only makes the photo folders, and its failure is logged
    // as such.
    void setPluginCarried(std::function<bool()> carried) { m_pluginCarried = std::move(carried); }

    static Files readFiles(const AppPaths& paths, const QString& pluginLog);
    static bool restartNeeded(const std::optional<QDateTime>& updatedAt, const QDateTime& now, const Files& files);
    static OnboardingProgress progress(const std::optional<QString>& acceptedAgreement, const Files& files, bool codeOK);

    static inline const QString installedVersionKey = QStringLiteral("pluginInstalledVersion");
    static inline const QString updatedAtKey = QStringLiteral("pluginUpdatedAt");
    static inline const QString agreementKey = QStringLiteral("pdpaLocalVersion");

signals:
    void pluginInstallChanged();
    void onboardingChanged();
    void pluginRestartNeededChanged();
    // A newer plug-in replaced the installed one: its restart notice shows
    // again even when an earlier one was dismissed.
    void pluginUpdated();
    // Something a banner shows changed.
    void changed();

private:
    void read();
    void apply(const Files& files);
    void setRestartNeeded(bool needed);

    const AppPaths m_paths;
    SettingsStore& m_settings;
    SyncEngine& m_engine;
    StudioNotifications& m_notices;
    const std::function<QDateTime()> m_clock;
    const std::function<bool()> m_codeOK;
    std::function<bool()> m_pluginCarried = [] { return true; };

    std::optional<PluginInstallResult> m_pluginInstall;
    OnboardingProgress m_onboarding;
    bool m_restartNeeded = false;
    std::optional<Files> m_files;
    bool m_reading = false;
    bool m_readAgain = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_waiting; // for the next look to be applied
};

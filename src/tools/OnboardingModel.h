#pragma once

#include "core/AppPaths.h"
#include "core/Tab.h"
#include "tools/PluginInstallResult.h"
#include "web/ApiError.h"
#include "web/OnboardingProgress.h"
#include "web/StudioInfo.h"
#include "web/WebReplies.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class SetupProgress;
class WebRuntime;

// Where the first-run set-up stands: the step shown (1 agreement, 2 plug-in
// and folders, 3 studio key, 4 done), the key as typed, a running key check
// or install, the error shown, and mirrors of the runtime's progress, studio
// record and last plug-in install.
struct OnboardingState {
    int step = 1;
    QString codeDraft;
    bool busy = false;       // a key check is running
    bool installing = false; // the plug-in and folders are being installed
    std::optional<QString> error;
    bool agreementScrolledToEnd = false;
    bool started = false;    // the user pressed start (or finished set-up on an earlier run)
    bool progressKnown = false; // the set-up facts have been read once
    OnboardingProgress progress;
    std::optional<StudioInfo> studio;
    std::optional<PluginInstallResult> pluginResult;
    std::optional<QDateTime> acceptedAt;

    // The set-up screen stands in front of the pages. A set-up finished on an
    // earlier run is not shown again before the facts have been read.
    bool showing() const { return !started || (progressKnown && !progress.complete()); }

    bool operator==(const OnboardingState&) const = default;
};

// The first-run set-up: leads a new installation through the agreement, the
// plug-in and folders, and the studio key, and holds every page but the
// manual back until set-up is complete and started. It follows the runtime's
// published progress, studio record and install result, and acts only
// through the runtime and the set-up progress. Main thread only.
class OnboardingModel final : public QObject {
    Q_OBJECT
public:
    OnboardingModel(WebRuntime& runtime, SetupProgress& setup, AppPaths paths, QObject* parent = nullptr);

    const OnboardingState& state() const { return m_state; }
    const AppPaths& paths() const { return m_paths; }
    // Lightroom Classic was not found on this machine.
    bool lrClassicMissing() const { return m_lrClassicMissing; }
    // The build carries a plug-in to install; without one the second step
    // makes the photo folders only.
    bool pluginCarried() const { return m_pluginCarried; }
    // The progress as the steps count it: a build that carries no plug-in
    // cannot install one, so only its folders are asked for.
    static OnboardingProgress counted(OnboardingProgress progress, bool pluginCarried);
    // The gate: every tab but the manual waits behind the set-up screen.
    bool holds(Tab tab) const { return m_state.showing() && tab != Tab::manual; }
    // The web version of the agreement, when a web address is set.
    std::optional<QUrl> termsURL() const;

    // The first step whose work is not done (4 when all is).
    static int stepFor(const OnboardingProgress& progress);
    // The text under the key field for a failed check. Where the studio
    // could not be reached, it names the address tried (`tried`, when known).
    static QString message(const ApiError& error, WebGeneration generation,
                           const std::optional<QUrl>& tried = std::nullopt);

    void sync(const OnboardingProgress& progress);
    void goTo(int step);
    void next();
    void setCodeDraft(const QString& text);
    void setScrolledToEnd();
    void accept();
    void install();
    void submit();
    void start();

signals:
    void stateChanged();
    void lrClassicMissingChanged();

private:
    struct Machine {
        bool lrClassicMissing;
        bool pluginCarried;
    };

    template <typename F>
    void change(F&& f);
    void studioChanged();

    WebRuntime& m_runtime;
    SetupProgress& m_setup;
    const AppPaths m_paths;
    bool m_lrClassicMissing = false;
    bool m_pluginCarried = true;
    OnboardingState m_state;
};

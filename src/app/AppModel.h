#pragma once

#include "app/AppModelEnv.h"
#include "cameras/FTPPageActions.h"
#include "core/Tab.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CloudInfo;
class AlertCenter;
class CoverStore;
class FTPCameraBook;
class FTPPageState;
class FTPServer;
class FTPThumbCache;
class HttpClient;
class NetProbe;
class OnboardingModel;
class OverviewModel;
class ThumbStore;
class WebAlertSource;
struct OverviewInputs;
struct OverviewSnapshot;
class RuntimeTools;
class SlideshowController;
class SyncEngine;
class TrashWatch;
class QWebEngineProfile;
class UIState;
class WebHolder;
class WebKeyStorage;
class WebRuntime;
struct EventMeta;

// The composition root: creates every long-lived service in a fixed order
// (each takes the ones made before it), wires their callbacks to each other,
// runs the start-up steps, and hands the services to the windows and the
// menu-bar item. It also offers the window-level actions several screens
// share. One instance lives for the whole run, made before any window.
//
// Callbacks registered on one service hold the others weakly and do nothing
// once a service is gone.
class AppModel : public QObject {
    Q_OBJECT
public:
    explicit AppModel(AppModelEnv env, QObject* parent = nullptr);
    // Over an FTP server made ahead of everything else, so that the cameras'
    // ports open first.
    AppModel(AppModelEnv env, std::unique_ptr<FTPServer> ftp, QObject* parent = nullptr);
    ~AppModel() override;

    UIState& ui() { return *m_ui; }
    SlideshowController& slides() { return *m_slides; }
    SyncEngine& engine() { return *m_engine; }
    FTPServer& ftp() { return *m_ftp; }
    FTPThumbCache& thumbs() { return *m_thumbs; }
    FTPCameraBook& cameras() { return *m_cameras; }
    FTPPageState& ftpPageState() { return *m_ftpPageState; }
    WebHolder& web() { return *m_web; }
    WebRuntime& runtime() { return *m_runtime; }
    CloudInfo& cloud() { return *m_cloud; }
    TrashWatch& trash() { return *m_trash; }
    AlertCenter& alerts() { return *m_alerts; }
    OverviewModel& overviewModel() { return *m_overviewModel; }
    ThumbStore& thumbStore() { return *m_thumbStore; }
    CoverStore& covers() { return *m_covers; }

    // What the overview is built from, read from the live models now.
    OverviewInputs overviewInputs() const;
    // The overview page's snapshot of this moment.
    OverviewSnapshot overview();
    // The runtime's notices, onboarding progress, report sending and pre-event checks.
    RuntimeTools& tools() { return *m_tools; }
    // The first-run set-up and its gate.
    OnboardingModel& onboarding() { return *m_onboarding; }

    // Shows the main window, hidden or minimised, and brings it forward; set
    // by the window's owner.
    std::function<void()> openWindow;

    // Shows the main window, on `tab` when given.
    void showMainWindow(std::optional<Tab> tab);
    // The first watched folder (or the default output folder) in the file manager.
    void openOutFolder();
    void openSlideshow(const EventMeta& event);
    void openCoverEditor(const EventMeta& event);
    void openJobSettings(const EventMeta& event);
    // The trash of the studio's web page, in the web tab.
    void openTrash();
    void openGallery(const EventMeta& event);
    // Opens the administrator application; empty when it is not installed.
    std::function<void()> openAdminApp() const;
    // The user closed the upgrade notice.
    void finishUpgradeNotice();
    static void copy(const QString& text);

    // The FTP page's actions bound to these services (the page adds the
    // self-test, the inbox picker and the log viewer).
    FTPPageActions ftpPageActions();

private:
    void wireFTP();
    // Records the "delivered" set-up flag of the current route when a received photo was passed on.
    void persistDelivered();
    void recoverFromDamagedSettings(const QString& copy);
    void manage(const EventMeta& event, const QString& part);

    const AppModelEnv m_env;
    std::unique_ptr<UIState> m_ui;
    std::unique_ptr<SlideshowController> m_slides;
    std::unique_ptr<NetProbe> m_probe; // outlives the engine that asks it
    std::unique_ptr<SyncEngine> m_engine;
    // The studio pages' profile outlives every page made on it.
    std::unique_ptr<QWebEngineProfile> m_webProfile;
    std::unique_ptr<WebHolder> m_web;
    std::shared_ptr<WebKeyStorage> m_keyStorage;
    std::unique_ptr<AlertCenter> m_alerts;
    std::unique_ptr<FTPThumbCache> m_thumbs;
    std::unique_ptr<FTPCameraBook> m_cameras;
    std::unique_ptr<FTPPageState> m_ftpPageState;
    std::unique_ptr<FTPServer> m_ftp;
    std::unique_ptr<WebRuntime> m_runtime;
    std::unique_ptr<CloudInfo> m_cloud;
    // After the runtime: its release runner uses the runtime's web client.
    std::unique_ptr<TrashWatch> m_trash;
    std::unique_ptr<WebAlertSource> m_alertSource;
    std::unique_ptr<HttpClient> m_http; // outlives the cover store that asks it
    std::unique_ptr<OverviewModel> m_overviewModel;
    std::unique_ptr<ThumbStore> m_thumbStore;
    std::unique_ptr<CoverStore> m_covers;
    std::unique_ptr<RuntimeTools> m_tools;
    std::unique_ptr<OnboardingModel> m_onboarding;
    QTimer m_deliveredTick;
};

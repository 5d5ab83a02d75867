#pragma once

#include "app/AppModelEnv.h"
#include "app/StandIns.h"
#include "cameras/FTPPageActions.h"
#include "core/Tab.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class FTPCameraBook;
class FTPPageUI;
class FTPServer;
class FTPThumbCache;
class SyncEngine;
class UIState;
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
    ~AppModel() override;

    UIState& ui() { return *m_ui; }
    SyncEngine& engine() { return *m_engine; }
    FTPServer& ftp() { return *m_ftp; }
    FTPThumbCache& thumbs() { return *m_thumbs; }
    FTPCameraBook& cameras() { return *m_cameras; }
    FTPPageUI& ftpPageUI() { return *m_ftpPageUI; }
    WebHolderStandIn& web() { return *m_web; }
    TrashWatchStandIn& trash() { return m_trash; }
    WebRuntime& runtime() { return *m_runtime; }

    // Reopens the main window when none exists; set by the main window.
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
    void recoverFromDamagedSettings(const QString& copy);
    void manage(const EventMeta& event, const QString& part);

    const AppModelEnv m_env;
    std::unique_ptr<UIState> m_ui;
    std::unique_ptr<SlideshowStandIn> m_slides;
    std::unique_ptr<SyncEngine> m_engine;
    std::unique_ptr<WebHolderStandIn> m_web;
    std::unique_ptr<AlertCenterStandIn> m_alerts;
    std::unique_ptr<FTPThumbCache> m_thumbs;
    std::unique_ptr<FTPCameraBook> m_cameras;
    std::unique_ptr<FTPPageUI> m_ftpPageUI;
    std::unique_ptr<FTPServer> m_ftp;
    std::unique_ptr<WebRuntime> m_runtime;
    std::unique_ptr<CloudInfoStandIn> m_cloud;
    TrashWatchStandIn m_trash;
    QTimer m_deliveredTick;
};

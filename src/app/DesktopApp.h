#pragma once

#include "ui/window/StatusItem.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class AppModel;
class FTPPage;
class FTPTestRun;
class MainWindow;
class ManualFTPLiveModel;
class ManualView;
class PreflightPage;
class OverviewPage;
class QRSheet;
class SettingsPage;
class StudioActions;
class SingleInstance;
class SyncPage;
class TrayWatch;

// The application as the user sees it: the main window with its pages and
// the status item, drawn from the application object's live models. Models
// announce changes; one redraw follows a burst of them and fills the
// sidebar and the page on screen from fresh snapshots; nothing is drawn
// while the window is hidden or minimised, and all of it at once when the
// window comes back. Closing the window hides it into the status item; on a
// desktop without a tray (`trays` tells) it minimises instead, so the window
// stays in the task bar. The application quits through the menus.
class DesktopApp : public QObject {
    Q_OBJECT
public:
    DesktopApp(AppModel& model, TrayWatch& trays, QObject* parent = nullptr);
    ~DesktopApp() override;

    MainWindow& window() { return *m_window; }
    StatusItem& statusItem() { return *m_status; }
    // Brings the main window forward (restoring it when minimised), drawn
    // with the current snapshot.
    void raise();
    // Another launch of the application brings this one's window forward.
    void follow(SingleInstance& instance);

    // Ends the application from any screen: every event loop ends at once,
    // those of dialogs run modally included, and no window can refuse it (a
    // plain quit is called off when a window refuses to close, as the upgrade
    // sheet does).
    static void quit();

    // The name of the screen that shows the main window (minimised or not);
    // none while it is hidden.
    std::optional<QString> windowScreen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRedraw();
    void slideshowWithoutBrowser(const QUrl& url);
    void redraw();
    StatusItem::State statusState() const;
    void runCommand(const QString& id);
    void makeFTPPage();
    void makeManualPage();
    void showFTPPage(const QDateTime& now);
    void bindOverview();
    void followQRSheet();

    AppModel& m_model;
    std::unique_ptr<MainWindow> m_window;
    StudioActions* m_studio;
    SyncPage* m_sync;
    SettingsPage* m_settings;
    FTPPage* m_ftpPage;
    FTPTestRun* m_ftpTest;
    PreflightPage* m_preflight;
    OverviewPage* m_overview = nullptr;
    ManualView* m_manual = nullptr;
    ManualFTPLiveModel* m_manualLive = nullptr;
    QRSheet* m_qrSheet = nullptr;
    std::unique_ptr<StatusItem> m_status;
    bool m_quitting = false;
    QTimer m_redraw;
    QTimer m_ticker;
    // Why the last change of launch at login failed, shown on the settings page.
    QString m_loginItemError;
};

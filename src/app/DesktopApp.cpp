/*
 * Builds the main window with its pages and the status item, and keeps both in step with the
 * models. A page or tray callback changes a model or the navigation state; the change signal
 * starts a zero-length timer, and redraw() then reads the models afresh and fills the sidebar and
 * the page on screen. The status item has a path of its own: it is told of changes directly and
 * takes its contents from statusState(). The constructor makes the pages and the status item
 * before the first redraw, because redraw() compares page pointers and the event filter asks the
 * status item about the tray.
 */
#include "app/DesktopApp.h"

#include "app/AppModel.h"
#include "app/StudioActions.h"
#include "tools/BannerBoard.h"
#include "tools/RuntimeTools.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageInputs.h"
#include "cameras/FTPPageState.h"
#include "cameras/FTPSideStatus.h"
#include "core/AppPaths.h"
#include "core/Links.h"
#include "core/LoginItem.h"
#include "core/SyncEngine.h"
#include "core/ThaiTime.h"
#include "core/UIState.h"
#include "core/VersionInfo.h"
#include "core/WhenReady.h"
#include "events/CloudInfo.h"
#include "events/TrashWatch.h"
#include "status/AlertCenter.h"
#include "status/CoverStore.h"
#include "status/OverviewModel.h"
#include "status/OverviewSnapshot.h"
#include "status/RouteModel.h"
#include "status/StatusSummary.h"
#include "status/ThumbStore.h"
#include "ftp/FTPServer.h"
#include "platform/FileViewer.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "ui/ftppage/FTPPage.h"
#include "ui/ftppage/FTPTestRun.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WebHolder.h"
#include "ui/kit/WebView.h"
#include "ui/manual/ManualPageAdapter.h"
#include "ui/manual/ManualView.h"
#include "tools/manual/ManualFTPLiveModel.h"
#include "ui/onboarding/OnboardingPage.h"
#include "ui/onboarding/UpgradeDialog.h"
#include "ui/onboarding/UpgradeSheet.h"
#include "tools/OnboardingModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/QRSheet.h"
#include "ui/window/FolderActions.h"
#include "ui/window/MainWindow.h"
#include "ui/window/MenuModel.h"
#include "ui/window/PluginVersions.h"
#include "ui/window/PreflightPage.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SettingsPageAdapter.h"
#include "ui/window/SlideshowController.h"
#include "ui/window/SyncPage.h"
#include "ui/window/SyncPageAdapter.h"
#include "ui/window/WebTab.h"
#include "web/WebRuntime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>

namespace {

// The settings page writes this key and redraw() reads it back; a store without the key counts as
// sound on.
const QString kAlertSound = QStringLiteral("alertSound");

// fromLocalFile() keeps characters such as '#' as part of the path; a URL parsed from the plain
// text would take '#' as the start of a fragment.
void openPath(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// The callbacks made here hold references to the model and its engine, so the model has to outlive
// this object.
DesktopApp::DesktopApp(AppModel& model, TrayWatch& trays, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_window(std::make_unique<MainWindow>(VersionInfo::current().display))
    , m_studio(new StudioActions(model, [this] { return m_window.get(); }, this))
{
    SyncEngine& engine = model.engine();
    // The window and the plugin flag go in as functions, so both are looked up at the moment they
    // are needed and not fixed at construction.
    m_sync = new SyncPage(SyncPageActions::bind(engine, openPath, [this] { return m_window.get(); },
                                                [&model] { return model.onboarding().pluginCarried(); }));
    m_window->setPage(Tab::sync, m_sync);
    // The studio's pages, where the photographer logs in; the view lives on
    // without the window. (Made with the window: a web view added later makes
    // the shown window be made again for its drawing surface, which flickers.)
    m_window->setPage(Tab::web, new WebTab(new WebView(model.web()), [&model] { model.web().view().reload(); }));

    SettingsPageActions settings;
    // Without login item support the callback stays unset; redraw() passes an empty value for the
    // switch in the same case.
    if (LoginItem::ofThisProgram().available()) {
        settings.setLoginItem = [this](bool on) {
            QString reason;
            const bool done = LoginItem::ofThisProgram().set(on, &reason);
            const AppPaths paths = AppPaths::live();
            // A successful change clears the text of an earlier failure; a failed one keeps its
            // message in the member until the next attempt.
            m_loginItemError = done ? QString() : SettingsPageAdapter::loginItemProblem(on, reason, paths.configHome, paths.home);
            scheduleRedraw(); // the switch reads back what the system holds
        };
    }
    settings.openAdmin = [&engine] {
        // The link is optional: when none can be formed from the engine's address, the click does
        // nothing.
        if (const auto url = Links::adminLink(engine.webURL()))
            QDesktopServices::openUrl(*url);
    };
    settings.setAlertSound = [this](bool on) { SettingsStore::standard().setValue(kAlertSound, on); };
    // A declined confirmation makes logout() return false, and the user stays on the settings
    // page.
    settings.logout = [this] {
        // The overview shows at once, while the runtime still logs out.
        if (m_studio->logout())
            m_model.ui().setTab(Tab::overview);
    };
    settings.sendReport = [this] { m_studio->sendReport(); };
    settings.reinstallPlugin = [this] {
        // The result shows through the runtime's install result; the versions
        // are read afresh once the copy is done.
        whenReady(m_model.tools().setup().installPlugin(), this, [this](const PluginInstallResult&) {
            PluginVersions::forget();
            scheduleRedraw();
        });
    };
    m_settings = new SettingsPage(settings);
    m_window->setPage(Tab::settings, m_settings);
    // The FTP page, its test run and the settings and preflight pages have no initial value in the
    // class, so they must be assigned before redraw() can compare or use them.
    makeFTPPage();
    makeManualPage();

    // The first-run set-up stands in front of every page but the manual.
    OnboardingModel& onboarding = model.onboarding();
    auto* setup = new OnboardingPage(OnboardingActions::bind(onboarding, &QDesktopServices::openUrl));
    // The window asks this for a tab, and the answer changes with the set-up's state; that is why
    // showSetup() calls regate() after each change.
    m_window->setGate(setup, [&onboarding](Tab tab) { return onboarding.holds(tab); });
    // The page is filled before regate(), so a gate that comes up already holds the current
    // snapshot.
    const auto showSetup = [this, setup, &onboarding] {
        setup->show(OnboardingSnapshot::of(onboarding, QDateTime::currentDateTime()));
        m_window->regate();
        scheduleRedraw();
    };
    connect(&onboarding, &OnboardingModel::stateChanged, this, showSetup);
    connect(&onboarding, &OnboardingModel::lrClassicMissingChanged, this, showSetup);
    // The signals tell only of later changes; the state the set-up already has at start needs this
    // direct call.
    showSetup();

    PreflightPage::Actions preflight;
    preflight.run = [this] { m_studio->runPreflight(); };
    preflight.sendReport = [this] { m_studio->sendReport(); };
    m_preflight = new PreflightPage(preflight);
    m_window->setPage(Tab::preflight, m_preflight);
    // The preflight page needs both signals: this one follows the flag for a run under way, the
    // next one brings the report.
    connect(m_studio, &StudioActions::preflightRunningChanged, this, &DesktopApp::scheduleRedraw);
    connect(&model.tools().preflight(), &PreflightRunner::preflightChanged, this, &DesktopApp::scheduleRedraw);

    bindOverview();

    UIState& ui = model.ui();
    // A pick changes only the navigation state. The window turns the page in answer to
    // UIState::changed, so picks and setTab() calls from elsewhere take the same path.
    m_window->onPick = [&ui](Tab tab) { ui.setTab(tab); };
    m_window->showTab(ui.tab());
    // An upgraded installation's notice, until its key button is pressed.
    auto upgrade = std::make_shared<QPointer<QDialog>>();
    // Opens or removes the dialog to match the navigation state. The function object is copied
    // into two connections, so the pointer to the dialog is shared: both copies must see the same
    // one, or each could open its own. The QPointer inside turns null once the dialog is deleted,
    // which lets a later notice open a new one.
    const auto showUpgrade = [this, &ui, &model, upgrade] {
        if (ui.upgrade() && !*upgrade) {
            auto* sheet = new UpgradeSheet(*ui.upgrade(), [&model] { model.finishUpgradeNotice(); },
                                           [&model] { model.openOutFolder(); }, model.openAdminApp());
            *upgrade = new UpgradeDialog(sheet, m_window.get());
            (*upgrade)->show();
        } else if (!ui.upgrade() && *upgrade) {
            (*upgrade)->deleteLater();
        }
    };
    // Any change of the navigation state arrives here without telling which part changed.
    // showUpgrade() and followQRSheet() therefore compare the state with what is already open and
    // do nothing when the two agree.
    connect(&ui, &UIState::changed, this, [this, &ui, showUpgrade] {
        m_window->showTab(ui.tab());
        showUpgrade();
        followQRSheet();
        scheduleRedraw();
    });
    // A notice that is already there at start comes with no change signal; the window's first
    // showing opens it.
    connect(m_window.get(), &MainWindow::shown, this, showUpgrade);
    model.openWindow = [this] { raise(); };

    // Made before the connections below, which name it as their receiver. It gets a function to
    // read the state, one to run a menu command by its id and one to switch syncing.
    m_status = std::make_unique<StatusItem>([this] { return statusState(); },
                                            [this](const QString& id) { runCommand(id); },
                                            [&engine](bool on) { on ? engine.start() : engine.stop(); }, trays);

    // A single shot with no delay fires once control is back in the event loop, so ten signals
    // sent in a row cost one redraw. showSetup() has already started this timer above; it can
    // wait, since the slot is connected before the loop runs.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(0);
    connect(&m_redraw, &QTimer::timeout, this, &DesktopApp::redraw);
    // The FTP line and the "ago" texts move with the clock.
    m_ticker.setInterval(5000);
    // A tick that falls among model signals joins their redraw, and while the window is hidden
    // redraw() returns at its first check.
    connect(&m_ticker, &QTimer::timeout, this, &DesktopApp::scheduleRedraw);
    m_ticker.start();

    connect(&engine, &SyncEngine::changed, this, &DesktopApp::scheduleRedraw);
    connect(&engine, &SyncEngine::foldersChanged, this, &DesktopApp::scheduleRedraw);
    // The status item is told directly and not from redraw(), which does nothing while the window
    // is hidden, just when the status item is all the user sees.
    connect(&engine, &SyncEngine::changed, m_status.get(), &StatusItem::changed);
    // The list works because these signals share one pointer type; a signal with other parameters
    // needs a connect() of its own.
    for (auto signal : {&AlertCenter::activeChanged, &AlertCenter::silencedUntilChanged, &AlertCenter::detailChanged})
        connect(&model.alerts(), signal, m_status.get(), &StatusItem::changed);
    WebRuntime& runtime = model.runtime();
    for (auto signal : {&WebRuntime::studioChanged, &WebRuntime::snapshotChanged, &WebRuntime::codeOKChanged,
                        &WebRuntime::badKeyChanged, &WebRuntime::netIssueChanged, &WebRuntime::otherInstanceChanged,
                        &WebRuntime::storageChanged}) {
        connect(&runtime, signal, this, &DesktopApp::scheduleRedraw);
    }
    connect(&model.tools().reports(), &ReportSender::reportStateChanged, this, &DesktopApp::scheduleRedraw);
    connect(&model.tools().setup(), &SetupProgress::pluginInstallChanged, this, &DesktopApp::scheduleRedraw);
    FTPServer& ftp = model.ftp();
    for (auto signal : {&FTPServer::enabledChanged, &FTPServer::listeningChanged, &FTPServer::portStateChanged,
                        &FTPServer::statsChanged, &FTPServer::camLedgerChanged, &FTPServer::lastErrorChanged,
                        &FTPServer::passwordChanged, &FTPServer::passwordStoreErrorChanged,
                        &FTPServer::passwordStandInChanged}) {
        connect(&ftp, signal, this, &DesktopApp::scheduleRedraw);
        // The status summary is computed from the FTP server's state too, so these signals go to
        // the status item as well as to the window.
        connect(&ftp, signal, m_status.get(), &StatusItem::changed);
    }
    // Drawn before the window first paints.
    connect(m_window.get(), &MainWindow::shown, this, &DesktopApp::redraw);
    // The application's filter sees the window's events too, and the quit.
    qApp->installEventFilter(this);
    connect(&model.slides(), &SlideshowController::browserFailed, this, &DesktopApp::slideshowWithoutBrowser);
    // Draws only if the window is already visible; otherwise the first drawing comes from
    // MainWindow::shown.
    redraw();
}

// Members are destroyed in reverse order of declaration, m_status before m_window. QObject would
// drop the filter only in its own destructor, after both are gone, so it is removed by hand first.
DesktopApp::~DesktopApp()
{
    // The window goes after the timers and the status item the filter uses.
    qApp->removeEventFilter(this);
}

std::optional<QString> DesktopApp::windowScreen() const
{
    // A window without a screen answers like a hidden one, so the name is never read through a
    // null pointer.
    if (!(m_window->isMinimized() || m_window->isVisible()) || !m_window->screen())
        return std::nullopt;
    return m_window->screen()->name();
}

void DesktopApp::quit()
{
    // exit() stops the event loops without sending the windows a close event, so the Close branch
    // of eventFilter() has no say in it.
    QCoreApplication::exit(0);
}

void DesktopApp::raise()
{
    // A hidden window is drawn as it shows; one in the task bar or behind
    // other windows holds the last redraw's moment, up to a tick old.
    const bool shown = m_window->isVisible();
    // show() alone would leave a minimised window minimised.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // `shown` was read before show(), which makes isVisible() true. A window that was hidden has
    // by now been drawn through MainWindow::shown, and drawing here again would build the same
    // snapshots twice.
    if (shown)
        redraw();
}

void DesktopApp::follow(SingleInstance& instance)
{
    // Qt ends the connection when either of the two objects goes.
    connect(&instance, &SingleInstance::activated, this, &DesktopApp::raise);
}

// Installed on the application, so events of all objects in the main thread pass through here.
// Returning false lets an event go on to its receiver; true swallows it. Once the quit has been
// seen, the window's events are let through unexamined.
bool DesktopApp::eventFilter(QObject* watched, QEvent* event)
{
    // Quitting closes the windows: that close must go through.
    if (watched == qApp && event->type() == QEvent::Quit)
        m_quitting = true;
    if (watched != m_window.get() || m_quitting)
        return false;
    if (event->type() == QEvent::WindowStateChange) {
        // Back from the task bar: drawn at once.
        scheduleRedraw();
    } else if (event->type() == QEvent::Close && !m_status->inTray()) {
        // No tray to come back from: the window goes to the task bar instead of out of sight.
        event->ignore();
        // The ignored event tells Qt that the close was refused, and returning true keeps the
        // event from reaching the window, whose own handling could accept it again.
        m_window->showMinimized();
        return true;
    }
    return false;
}

void DesktopApp::slideshowWithoutBrowser(const QUrl& url)
{
    // Percent-encoded, so the link survives copying in one piece: a space, for example, becomes
    // %20.
    const QString link = url.toString(QUrl::FullyEncoded);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("VORBEL VI VADI"),
                                QStringLiteral("เปิดสไลด์โชว์ในเบราว์เซอร์ไม่ได้"), QMessageBox::NoButton,
                                m_window.get());
    // open() below returns at once and the box outlives this function, so it deletes itself on
    // closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(
        QStringLiteral("มีจอเดียว สไลด์โชว์จึงเปิดในเบราว์เซอร์ แต่เครื่องนี้เปิดเบราว์เซอร์ให้ไม่ได้ — ก๊อปลิงก์ไปเปิดในเบราว์เซอร์เอง หรือต่อจอที่สองแล้วลองใหม่\n")
        + link);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* copy = box->addButton(QStringLiteral("ก๊อปลิงก์"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("ปิด"), QMessageBox::RejectRole);
    // The callback holds its own copy of the link, because the click comes long after this
    // function has returned.
    connect(copy, &QPushButton::clicked, this, [link] { AppModel::copy(link); });
    box->open();
}

void DesktopApp::scheduleRedraw()
{
    // A timer already running is left alone: starting it again would begin its wait anew, and the
    // redraw already asked for covers this request.
    if (!m_redraw.isActive())
        m_redraw.start();
}

// Most callers come through the timer; the constructor, raise() and MainWindow::shown call it
// directly so the window is current before it paints. Everything is read from the models here, so
// a signal needs to carry no data, and an extra call costs only time.
void DesktopApp::redraw()
{
    // What cannot be seen is not built; showing the window again redraws.
    if (!m_window->isVisible() || m_window->isMinimized())
        return;
    SyncEngine& engine = m_model.engine();
    WebRuntime& runtime = m_model.runtime();
    // One moment for the whole pass, so the sidebar and the page reckon their ages from the same
    // clock reading.
    const QDateTime now = QDateTime::currentDateTime();

    Sidebar::State side;
    side.pending = engine.pending();
    const FTPServerView ftpView = FTPServerView::of(m_model.ftp());
    const FTPSideStatus::Line ftp = FTPSideStatus::of(ftpView, now, m_model.cameras());
    side.ftpColor = Palette::of(m_window.get()).tint(ftp.color);
    side.ftpText = ftp.text;
    // Counted from the same FTP view as the sidebar's line above, so the two cannot disagree
    // within one redraw.
    const int issues = RouteModel::issueCount(EngineView::of(engine), m_model.alerts().active(), &ftpView,
                                              m_model.trash().active(), now, m_model.onboarding().pluginCarried());
    // Filled by position: set-up showing, syncing on, number of issues, storage. Reordering the
    // fields of the footer would shift these values.
    side.footer = {m_model.onboarding().state().showing(), engine.running(), issues,
                   runtime.storageShown()};
    m_window->sidebar()->show(side);

    // Only the page on screen is brought up to date; the others follow when shown.
    QWidget* page = m_window->currentPage();
    // The web tab matches none of these branches, so while it is on screen only the sidebar is
    // brought up to date.
    if (page == m_overview) {
        m_overview->show(m_model.overview());
    } else if (page == m_sync) {
        const auto exists = [](const QString& path) { return QFileInfo::exists(path); };
        m_sync->show(SyncPageAdapter::make(engine, WebSyncInfo::make(runtime), now, QDir::homePath(), exists,
                                           m_model.onboarding().pluginCarried()));
    } else if (page == m_ftpPage) {
        showFTPPage(now);
    } else if (page == m_preflight) {
        m_preflight->show({m_model.tools().preflight().preflight(), m_studio->preflightRunning(),
                           m_model.tools().reports().reportState(), m_model.onboarding().pluginCarried()});
    } else if (page == m_manual) {
        m_manual->show(ManualPageAdapter::make(m_model.ui(), m_manualLive->values(), SettingsStore::standard(),
                                               m_model.onboarding().pluginCarried()));
    } else if (page == m_settings) {
        const SettingsStore& store = SettingsStore::standard();
        // A store without the key gives true. After the user switches the sound off the key
        // exists, and its stored false is used.
        const bool sound = store.contains(kAlertSound) ? store.boolean(kAlertSound) : true;
        const LoginItem item = LoginItem::ofThisProgram();
        // Three answers: no value where the system offers no login item, else on or off as the
        // system reports it now.
        const std::optional<bool> login = item.available() ? std::optional(item.isOn()) : std::nullopt;
        m_settings->show(SettingsPageAdapter::make(engine, runtime, m_model.tools().reports().reportState(),
                                                   m_model.tools().setup().pluginInstall(), login, m_loginItemError, sound,
                                                   m_model.onboarding().pluginCarried()));
    }
}

void DesktopApp::bindOverview()
{
    // The callbacks capture these local references by reference. That stays valid after this
    // function returns, because they refer to the model's own objects and not to the local names.
    AppModel& model = m_model;
    SyncEngine& engine = model.engine();
    UIState& ui = model.ui();
    OverviewActions a;
    // The navigation state gets its own copy of the event, so the QR sheet does not depend on the
    // object the page passed in.
    a.showQR = [&ui](const EventMeta& e) { ui.setQrEvent(std::make_shared<const EventMeta>(e)); };
    a.openGallery = [&model](const EventMeta& e) { model.openGallery(e); };
    a.editCover = [&model](const EventMeta& e) { model.openCoverEditor(e); };
    a.openSlideshow = [&model](const EventMeta& e) { model.openSlideshow(e); };
    // Without a link for this event nothing is copied, and the clipboard keeps what it had.
    a.copySlideshow = [&engine](const EventMeta& e) {
        if (const auto url = Links::slideshow(engine.webURL(), e.code))
            AppModel::copy(url->toString(QUrl::FullyEncoded));
    };
    a.showFix = [&ui](const StatusSummary& status) { ui.showFix(status.title); };
    a.acknowledge = [&model] { model.alerts().acknowledge(); };
    a.setRunning = [&engine](bool on) { on ? engine.start() : engine.stop(); };
    a.go = [&ui](Tab tab) { ui.setTab(tab); };
    a.usePluginFolder = [this, &engine] {
        // The message boxes below run an event loop of their own with exec(). Should the window go
        // meanwhile, the pointer turns null and the next box simply has no parent.
        QPointer<MainWindow> window(m_window.get());
        const auto replace = [window](const QStringList& inner, const QString& folder) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("VORBEL VI VADI"), FolderActions::replaceMessage(),
                            QMessageBox::Yes | QMessageBox::Cancel, window);
            box.setInformativeText(FolderActions::replaceDetail(inner, folder, QDir::homePath()));
            // Anything but Yes, closing the box included, counts as a no.
            return box.exec() == QMessageBox::Yes;
        };
        const auto clash = [window](const QString& folder, const QString& existing) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("VORBEL VI VADI"), FolderActions::clashMessage(),
                            QMessageBox::Ok, window);
            box.setInformativeText(FolderActions::clashDetail(folder, existing, QDir::homePath()));
            // Nothing to choose here: the box only tells of the clash, and its result is not used.
            box.exec();
        };
        FolderActions::usePluginFolder(engine, engine.health().pluginOut, replace, clash);
    };
    a.dismissCreated = [&model] { model.cloud().clearCreated(); };
    a.openTrash = [&model] { model.openTrash(); };
    a.openJobSettings = [&model](const EventMeta& e) { model.openJobSettings(e); };
    // banners() builds a fresh object for each click, so the action runs with callbacks bound at
    // that moment.
    a.banner = [this](const StudioBannerItem& item, const BannerAction& action) { m_studio->banners().perform(action, item); };
    // The set-up has no tab of its own; it is the gate in front of the overview, so going there
    // brings it up.
    a.openOnboarding = [&ui] { ui.setTab(Tab::overview); };
    // Opens the folder that contains the path, not the path itself: /photos/job/a.jpg opens
    // /photos/job.
    a.revealFolder = [](const QString& path) { openPath(QFileInfo(path).path()); };
    a.openFolder = openPath;
    m_overview = new OverviewPage(a);
    m_window->setPage(Tab::overview, m_overview);

    // The event list refreshes about once a minute while the dashboard is on screen.
    connect(m_overview, &OverviewPage::visibilityChanged, &model.cloud(), &CloudInfo::setDetailsVisible);
    // (The camera book's changes already redraw for the FTP page.)
    const auto redraw = &DesktopApp::scheduleRedraw;
    // `redraw` here is the local name for scheduleRedraw(), not the method redraw(), so these
    // changes are gathered by the timer as well.
    connect(&model.overviewModel(), &OverviewModel::changed, this, redraw);
    connect(&model.thumbStore(), &ThumbStore::changed, this, redraw);
    connect(&model.covers(), &CoverStore::changed, this, redraw);
    connect(&model.trash(), &TrashWatch::affectedChanged, this, redraw);
    connect(&model.tools().banners(), &BannerBoard::bannersChanged, this, redraw);
    // The constructor connects the same three signals to the status item; these connections serve
    // the window.
    for (auto signal : {&AlertCenter::activeChanged, &AlertCenter::silencedUntilChanged, &AlertCenter::detailChanged})
        connect(&model.alerts(), signal, this, redraw);
    for (auto signal : {&CloudInfo::metasChanged, &CloudInfo::statsChanged, &CloudInfo::createdChanged,
                        &CloudInfo::currentChanged, &CloudInfo::deleteSoonChanged, &CloudInfo::metasLoadedChanged})
        connect(&model.cloud(), signal, this, redraw);
}

// The QR sheet is open exactly while the navigation state names an event.
void DesktopApp::followQRSheet()
{
    UIState& ui = m_model.ui();
    // Held by value, so the event stays alive through this call even if the navigation state drops
    // it.
    const std::shared_ptr<const EventMeta> event = ui.qrEvent();
    if (!event) {
        if (m_qrSheet)
            m_qrSheet->close();
        return;
    }
    // An open sheet is left as it is: any navigation change, such as picking a tab, comes through
    // here with the event still set.
    if (m_qrSheet)
        return;
    m_qrSheet = new QRSheet(*event, m_model.engine().webURL(), &AppModel::copy, m_window.get());
    m_qrSheet->setAttribute(Qt::WA_DeleteOnClose);
    // Runs however the sheet was closed. The member is cleared first because changing the state
    // can lead back into this method, which then finds neither a sheet nor an event and returns.
    connect(m_qrSheet, &QDialog::finished, this, [this, &ui] {
        m_qrSheet = nullptr;
        ui.setQrEvent(nullptr);
    });
    m_qrSheet->open();
}

// Computed anew at each call and kept nowhere, so the status item cannot hold on to a stale part
// of it.
StatusItem::State DesktopApp::statusState() const
{
    const SyncEngine& engine = m_model.engine();
    const AlertCenter& alerts = m_model.alerts();
    const CloudInfo& cloud = m_model.cloud();
    const FTPServerView ftp = FTPServerView::of(m_model.ftp());
    const StatusSummary summary = StatusSummary::make(EngineView::of(engine), alerts.active(), &ftp, alerts.detail(),
                                                      m_model.onboarding().pluginCarried());
    StatusItem::State s;
    s.level = summary.level;
    s.title = summary.title;
    s.symbol = summary.symbol();
    s.detail = summary.fix;
    // The advice on what to fix comes first; the time of the last upload fills the line only when
    // there is no advice.
    if (s.detail.isEmpty()) {
        // An empty optional compares less than any value. With no photo upload and a log entry at
        // 14:05 the result is 14:05; it is empty only when both are.
        const std::optional<QDateTime> last = std::max(engine.lastUpload(), engine.lastLogUpload());
        const QString ago = last ? thaiAgo(last, QDateTime::currentDateTime()) : QString();
        // The "just now" text begins with the same word that ends the general prefix, so it gets a
        // sentence of its own; joined on, the word would stand there twice.
        if (!last)
            s.detail = QStringLiteral("ยังไม่มีรูปขึ้นคลาวด์ในบันทึก");
        else if (ago == QLatin1String("เมื่อครู่"))
            s.detail = QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อครู่");
        else
            s.detail = QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อ ") + ago;
    }
    const std::optional<EventMeta>& current = cloud.current();
    // The dash stands while the event list is not yet loaded, so that "no event" is said only once
    // that is known.
    s.eventTitle = current ? current->title
                           : (cloud.metasLoaded() ? QStringLiteral("ยังไม่มีงาน") : QStringLiteral("—"));
    s.sentToday = engine.uploadedToday();
    s.running = engine.running();
    s.hasCurrent = current.has_value();
    s.alarm = !alerts.active().isEmpty();
    // The time is passed on only while the silence holds; otherwise the field stays empty whatever
    // time the alert centre still has.
    s.silencedUntil = alerts.silenced() ? alerts.silencedUntil() : std::nullopt;
    s.slideshowOpen = m_model.slides().isOpen();
    s.page = summary.page;
    return s;
}

// Fixed ids are tried first, then the ids MenuModel knows as pages; an id that fits neither is
// dropped.
void DesktopApp::runCommand(const QString& id)
{
    const std::optional<EventMeta>& current = m_model.cloud().current();
    // The current event is read at the moment of the command, as it may have gone since the menu
    // was drawn.
    if (id == QLatin1String("slideshow") && current) {
        m_model.openSlideshow(*current);
    } else if (id == QLatin1String("closeSlideshow")) {
        m_model.slides().close();
    } else if (id == QLatin1String("copyGuest") && current) {
        if (const auto url = Links::guest(m_model.engine().webURL(), current->code))
            AppModel::copy(url->toString(QUrl::FullyEncoded));
    } else if (id == QLatin1String("ack")) {
        m_model.alerts().acknowledge();
    } else if (id == QLatin1String("window")) {
        // No tab is named here, unlike the preflight and page commands, which say where to go.
        m_model.showMainWindow(std::nullopt);
    } else if (id == QLatin1String("preflight")) {
        m_model.showMainWindow(Tab::preflight);
    } else if (id == QLatin1String("quit")) {
        quit();
    } else if (const std::optional<Tab> page = MenuModel::pageOf(id)) {
        m_model.showMainWindow(page);
    }
}

void DesktopApp::makeFTPPage()
{
    FTPServer& ftp = m_model.ftp();
    m_ftpTest = new FTPTestRun(this);
    connect(m_ftpTest, &FTPTestRun::changed, this, &DesktopApp::scheduleRedraw);
    FTPPageActions actions = m_model.ftpPageActions();
    // The callbacks below can run long after this function has returned, so they check this
    // pointer, which turns null when the server is destroyed.
    const QPointer<FTPServer> server(&ftp);
    // The test run receives a function that starts the test and takes the callback for its
    // outcome; showFTPPage() then reads the running flag and the result from m_ftpTest.
    actions.selfTest = [this, server] {
        m_ftpTest->run([server](std::function<void(const QString&)> done) {
            if (server)
                server->selfTest(std::move(done));
        });
    };
    actions.pickInbox = [this, server] {
        if (!server)
            return;
        auto* dialog = new QFileDialog(m_window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(server->inboxDir());
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("ใช้โฟลเดอร์นี้"));
        // Checked again, since open() returns at once and the folder is picked some time later.
        connect(dialog, &QFileDialog::fileSelected, this, [server](const QString& dir) {
            if (server && !dir.isEmpty())
                server->setInboxDir(dir);
        });
        dialog->open();
    };
    // The log shown selected in the file manager (its folder before the
    // first line is written).
    auto* viewer = new FileViewer(QDBusConnection::sessionBus(), openPath, this);
    actions.openLog = [server, viewer] {
        if (server)
            viewer->showSelected(server->logPath());
    };
    m_ftpPage = new FTPPage(actions, m_model.ftpPageState(), QDir::homePath(), [server] {
        if (server)
            server->regeneratePassword();
    });
    m_window->setPage(Tab::ftp, m_ftpPage);
    connect(&m_model.ftpPageState(), &FTPPageState::changed, this, &DesktopApp::scheduleRedraw);
    connect(&m_model.thumbs(), &FTPThumbCache::changed, this, &DesktopApp::scheduleRedraw);
    connect(&m_model.cameras(), &FTPCameraBook::changed, this, &DesktopApp::scheduleRedraw);
    // Connected to the window's redraw only; the signals that also concern the status item are
    // connected in the constructor.
    for (auto signal : {&FTPServer::eventsChanged, &FTPServer::checkListeningChanged, &FTPServer::lastCheckChanged,
                        &FTPServer::routeChanged, &FTPServer::jobChanged, &FTPServer::inboxDirChanged,
                        &FTPServer::lanIPsChanged})
        connect(&ftp, signal, this, &DesktopApp::scheduleRedraw);
}

// The manual follows the navigation state (topic, search, open question)
// and the FTP server's live values; its web links open in the browser.
void DesktopApp::makeManualPage()
{
    // Needed before the page can be drawn: redraw() reads its values each time the manual is on
    // screen.
    m_manualLive = new ManualFTPLiveModel(m_model.ftp(), m_model.ui(), this);
    connect(m_manualLive, &ManualFTPLiveModel::changed, this, &DesktopApp::scheduleRedraw);
    m_manual = new ManualView(ManualPageActions::bind(m_model.ui(), &QDesktopServices::openUrl, &AppModel::copy));
    m_window->setPage(Tab::manual, m_manual);
}

void DesktopApp::showFTPPage(const QDateTime& now)
{
    // The server, engine and thumbnail values come in one read; the fields set below come from the
    // navigation state, the test run and the other models.
    FTPPageInputs in = FTPPageInputs::read(m_model.ftp(), m_model.engine(), m_model.thumbs(), now);
    in.showPassword = m_model.ui().ftpShowPassword();
    in.testRunning = m_ftpTest->running();
    in.testResult = m_ftpTest->result();
    in.trashedFolders = m_model.trash().active();
    in.pluginCarried = m_model.onboarding().pluginCarried();
    in.overviewModel = m_model.overviewModel().cameraModel();
    // The callback holds only a pointer to the store, and an image is looked up when the callback
    // is called, not while the inputs are gathered.
    in.uploadThumb = [thumbs = &m_model.thumbStore()](const Upload& upload, const QStringList& sources) {
        return thumbs->image(upload, sources);
    };
    m_ftpPage->show(FTPPageAdapter::make(in, m_model.cameras(), SettingsStore::standard()));
}

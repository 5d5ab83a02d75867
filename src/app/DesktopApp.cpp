#include "app/DesktopApp.h"

#include "app/AppModel.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageInputs.h"
#include "cameras/FTPSideStatus.h"
#include "core/Links.h"
#include "core/LoginItem.h"
#include "core/SyncEngine.h"
#include "core/ThaiTime.h"
#include "core/UIState.h"
#include "core/VersionInfo.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "ui/kit/Palette.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SettingsPageAdapter.h"
#include "ui/window/StudioTexts.h"
#include "ui/window/SyncPage.h"
#include "ui/window/SyncPageAdapter.h"
#include "web/WebRuntime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kAlertSound = QStringLiteral("alertSound");

void openPath(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

DesktopApp::DesktopApp(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_window(std::make_unique<MainWindow>(VersionInfo::current().display))
{
    SyncEngine& engine = model.engine();
    m_sync = new SyncPage(SyncPageActions::bind(engine, openPath, [this] { return m_window.get(); }));
    m_window->setPage(Tab::sync, m_sync);

    SettingsPageActions settings;
    if (LoginItem::ofThisProgram().available()) {
        settings.setLoginItem = [this](bool on) {
            LoginItem::ofThisProgram().set(on);
            scheduleRedraw(); // the switch reads back what the system holds
        };
    }
    settings.openAdmin = [&engine] {
        if (const auto url = Links::adminLink(engine.webURL()))
            QDesktopServices::openUrl(*url);
    };
    settings.setAlertSound = [this](bool on) { SettingsStore::standard().setValue(kAlertSound, on); };
    m_settings = new SettingsPage(settings);
    m_window->setPage(Tab::settings, m_settings);

    UIState& ui = model.ui();
    m_window->onPick = [&ui](Tab tab) { ui.setTab(tab); };
    m_window->showTab(ui.tab());
    connect(&ui, &UIState::changed, this, [this, &ui] {
        m_window->showTab(ui.tab());
        scheduleRedraw();
    });
    model.openWindow = [this] { raise(); };

    m_status = std::make_unique<StatusItem>([this] { return statusState(); },
                                            [this](const QString& id) { runCommand(id); },
                                            [&engine](bool on) { on ? engine.start() : engine.stop(); });

    m_redraw.setSingleShot(true);
    m_redraw.setInterval(0);
    connect(&m_redraw, &QTimer::timeout, this, &DesktopApp::redraw);
    // The FTP line and the "ago" texts move with the clock.
    m_ticker.setInterval(5000);
    connect(&m_ticker, &QTimer::timeout, this, &DesktopApp::scheduleRedraw);
    m_ticker.start();

    connect(&engine, &SyncEngine::changed, this, &DesktopApp::scheduleRedraw);
    connect(&engine, &SyncEngine::foldersChanged, this, &DesktopApp::scheduleRedraw);
    connect(&engine, &SyncEngine::changed, m_status.get(), &StatusItem::changed);
    WebRuntime& runtime = model.runtime();
    for (auto signal : {&WebRuntime::studioChanged, &WebRuntime::snapshotChanged, &WebRuntime::codeOKChanged,
                        &WebRuntime::badKeyChanged, &WebRuntime::netIssueChanged, &WebRuntime::otherInstanceChanged,
                        &WebRuntime::storageChanged}) {
        connect(&runtime, signal, this, &DesktopApp::scheduleRedraw);
        connect(&runtime, signal, m_status.get(), &StatusItem::changed);
    }
    FTPServer& ftp = model.ftp();
    for (auto signal : {&FTPServer::enabledChanged, &FTPServer::listeningChanged, &FTPServer::portStateChanged,
                        &FTPServer::statsChanged, &FTPServer::camLedgerChanged, &FTPServer::lastErrorChanged,
                        &FTPServer::passwordChanged, &FTPServer::passwordStoreErrorChanged})
        connect(&ftp, signal, this, &DesktopApp::scheduleRedraw);
    connect(m_window.get(), &MainWindow::shown, this, &DesktopApp::scheduleRedraw);
    redraw();
}

DesktopApp::~DesktopApp() = default;

QWidget* DesktopApp::mainWindow(const QList<QWidget*>& windows)
{
    for (QWidget* w : windows) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Dialog || type == Qt::Popup || type == Qt::Tool || type == Qt::ToolTip || type == Qt::Sheet)
            continue;
        if (w->isMinimized() || w->isVisible())
            return w;
    }
    return nullptr;
}

void DesktopApp::raise()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DesktopApp::scheduleRedraw()
{
    if (!m_redraw.isActive())
        m_redraw.start();
}

void DesktopApp::redraw()
{
    SyncEngine& engine = m_model.engine();
    WebRuntime& runtime = m_model.runtime();
    const QDateTime now = QDateTime::currentDateTime();

    Sidebar::State side;
    side.pending = engine.pending();
    const FTPSideStatus::Line ftp = FTPSideStatus::of(FTPServerView::of(m_model.ftp()), now, m_model.cameras());
    side.ftpColor = Palette::of(m_window.get()).tint(ftp.color);
    side.ftpText = ftp.text;
    // Until onboarding lands, set-up counts as finished once the web has
    // confirmed the studio key.
    side.footer = {!runtime.fields().codeOK, engine.running(), 0, engine.storageText()};
    m_window->sidebar()->show(side);

    // Only the page on screen is brought up to date; the others follow when shown.
    QWidget* page = m_window->currentPage();
    if (page == m_sync) {
        const auto exists = [](const QString& path) { return QFileInfo::exists(path); };
        m_sync->show(SyncPageAdapter::make(engine, WebSyncInfo::make(runtime), now, QDir::homePath(), exists));
    } else if (page == m_settings) {
        const SettingsStore& store = SettingsStore::standard();
        const bool sound = store.contains(kAlertSound) ? store.boolean(kAlertSound) : true;
        const LoginItem item = LoginItem::ofThisProgram();
        const std::optional<bool> login = item.available() ? std::optional(item.isOn()) : std::nullopt;
        m_settings->show(SettingsPageAdapter::make(engine, runtime, login, sound));
    }
}

StatusItem::State DesktopApp::statusState() const
{
    // A summary from the uploader's state until the alert centre's one-line
    // status is wired in.
    const SyncEngine& engine = m_model.engine();
    const UploaderState state = m_model.runtime().snapshot().state;
    const Health::State health = StudioTexts::uploaderHealth(state);
    StatusItem::State s;
    s.level = health == Health::State::ok ? LightLevel::ok
                                          : (health == Health::State::bad ? LightLevel::bad : LightLevel::warn);
    s.title = StudioTexts::uploader(state);
    s.symbol = health == Health::State::ok ? QStringLiteral("checkmark")
                                           : (health == Health::State::bad ? QStringLiteral("xmark")
                                                                           : QStringLiteral("exclamationmark.triangle.fill"));
    const std::optional<QDateTime> last = std::max(engine.lastUpload(), engine.lastLogUpload());
    s.detail = m_model.runtime().snapshot().lastError;
    if (s.detail.isEmpty() && !last) {
        s.detail = QStringLiteral("ยังไม่มีรูปขึ้นคลาวด์ในบันทึก");
    } else if (s.detail.isEmpty()) {
        const QString ago = thaiAgo(last, QDateTime::currentDateTime());
        s.detail = ago == QLatin1String("เมื่อครู่") ? QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อครู่")
                                                   : QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อ ") + ago;
    }
    s.eventTitle = QStringLiteral("—");
    s.sentToday = engine.uploadedToday();
    s.running = engine.running();
    return s;
}

void DesktopApp::runCommand(const QString& id)
{
    if (id == QLatin1String("window"))
        m_model.showMainWindow(std::nullopt);
    else if (id == QLatin1String("preflight"))
        m_model.showMainWindow(Tab::preflight);
    else if (id == QLatin1String("quit"))
        QApplication::quit();
}

#include "app/AppModel.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageUI.h"
#include "cameras/FTPSetupFlags.h"
#include "cameras/FTPThumbCache.h"
#include "core/Links.h"
#include "core/SyncEngine.h"
#include "core/UIState.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "web/EventMeta.h"
#include "web/WebRuntime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

AppModel::AppModel(AppModelEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    SettingsStore& settings = *m_env.settings;
    m_ui = std::make_unique<UIState>(&ManualStandIn::faqFor);
    m_slides = std::make_unique<SlideshowStandIn>(m_env.openURL);
    // The migration runs before any service reads its settings.
    const std::optional<UpgradeNotice> notice = MemberMigrationStandIn::run(settings, m_env.now());
    m_engine = std::make_unique<SyncEngine>(m_env.paths, settings, m_env.sync);
    // The web view installs these scripts when it is made.
    WebHolderStandIn::extraUserScripts = {KeyHygieneStandIn::userScript()};
    m_web = std::make_unique<WebHolderStandIn>(QString());
    m_alerts = std::make_unique<AlertCenterStandIn>(*m_engine, true);
    m_thumbs = std::make_unique<FTPThumbCache>(m_env.paths.caches() + QStringLiteral("/ftp-thumbs"));
    m_cameras = std::make_unique<FTPCameraBook>(settings, m_env.now());
    m_ftpPageUI = std::make_unique<FTPPageUI>();
    m_ftp = std::make_unique<FTPServer>(m_env.ftp);
    m_alerts->ftp = m_ftp.get();
    wireFTP();
    if (const std::optional<QString> copy = settings.damagedCopy())
        recoverFromDamagedSettings(*copy);

    WebRuntimeEnv webEnv = WebRuntimeEnv::live(*m_engine, *m_env.keyStorage, settings);
    if (m_env.adjustWeb)
        m_env.adjustWeb(webEnv);
    m_runtime = std::make_unique<WebRuntime>(webEnv, *m_engine, m_ftp.get());
    m_engine->setWeb(m_runtime.get());
    m_cloud = std::make_unique<CloudInfoStandIn>(*m_engine, true);
    m_trash.start(*m_engine);
    m_runtime->start();

    m_engine->checkHealth(true);
    m_engine->countPending();

    const QPointer<WebHolderStandIn> web(m_web.get());
    const QPointer<SyncEngine> engine(m_engine.get());
    m_web->finished = [web, engine] {
        if (web)
            KeyHygieneStandIn::recheck(*web, engine.data());
    };
    // The studio's page is loaded only once a stored administrator key is gone.
    KeyHygieneStandIn::dropOwnerKey(*m_web, *m_engine, [web, engine] {
        if (!web || !engine)
            return;
        if (const auto url = Links::adminLink(engine->webURL()))
            web->loadTracked(*url);
        web->follow(*engine, &Links::adminLink);
    });
    m_ui->setUpgrade(notice);
}

AppModel::~AppModel() = default;

void AppModel::wireFTP()
{
    SettingsStore* settings = m_env.settings;
    const QPointer<SyncEngine> engine(m_engine.get());
    const QPointer<FTPServer> ftp(m_ftp.get());
    const QPointer<FTPThumbCache> thumbs(m_thumbs.get());
    const QPointer<FTPCameraBook> cameras(m_cameras.get());

    m_ftp->outDir = [engine, fallback = m_env.paths.vorbelOut()] {
        if (engine && !engine->folders().isEmpty())
            return engine->folders().first();
        return fallback;
    };
    m_ftp->onReceived = [engine, settings](const QString& path, FTPRoute route) {
        if (engine) {
            engine->noteFTP(path, route == FTPRoute::direct);
            // Lightroom's photos reach the output folder only after it exports them.
            if (route == FTPRoute::direct)
                engine->tick(false, true, false);
        }
        settings->setValue(FTPSetupFlags::received, true);
        settings->setValue(FTPSetupFlags::lastRoute, rawValue(route));
    };
    m_ftp->onReceivedFrom = [thumbs](const QString& path, FTPRoute, const QString& ip) {
        if (thumbs)
            thumbs->noteReceived(path, ip.isEmpty() ? std::nullopt : std::optional<QString>(ip));
    };
    m_thumbs->onIdentity = [cameras](const QString& ip, const std::optional<QString>& model,
                                     const std::optional<QString>& serial) {
        if (cameras)
            cameras->noteIdentity(ip, model, serial);
    };
    const auto syncCameras = [this] { m_cameras->sync(m_ftp->cameras(), m_env.now()); };
    connect(m_ftp.get(), &FTPServer::camLedgerChanged, this, syncCameras);
    syncCameras();
    m_ftp->onFirstConnect = [settings] { settings->setValue(FTPSetupFlags::loggedIn, true); };

    // Statistics and sent photos, quiet for a moment: has a received photo been delivered?
    m_deliveredTick.setSingleShot(true);
    m_deliveredTick.setInterval(m_env.deliveredDelayMs);
    connect(&m_deliveredTick, &QTimer::timeout, this, [this] {
        FTPPageAdapter::persistDelivered(FTPPageInputs::read(*m_ftp, *m_engine, *m_thumbs, m_env.now()),
                                         *m_env.settings);
    });
    const auto changed = [this] { m_deliveredTick.start(); };
    connect(m_ftp.get(), &FTPServer::statsChanged, this, changed);
    connect(m_engine.get(), &SyncEngine::recentUploadsChanged, this, changed);
    m_deliveredTick.start();
}

// Every setting is back to its default after a damaged settings file was set
// aside. The user is told where the old file is kept, and the cameras' way in
// stays open: a settings file existed, so this machine was in use, and an FTP
// server left off at an event is the costly mistake (cameras just stop
// connecting), while on it only listens for cameras that know the password.
void AppModel::recoverFromDamagedSettings(const QString& copy)
{
    const QString text = QStringLiteral("ไฟล์ตั้งค่าเสีย จึงเริ่มด้วยค่าเริ่มต้น และเปิดเซิร์ฟเวอร์ FTP ไว้ · เก็บไฟล์เดิมไว้ที่ ")
        + copy;
    m_engine->appendLog(text);
    m_env.sync.notify(QStringLiteral("VORBEL VI VADI · ไฟล์ตั้งค่าเสีย"), text);
    if (!m_ftp->enabled())
        m_ftp->setEnabled(true);
}

void AppModel::showMainWindow(std::optional<Tab> tab)
{
    if (tab)
        m_ui->setTab(*tab);
    if (m_env.raiseMainWindow())
        return;
    if (openWindow)
        openWindow();
}

void AppModel::openOutFolder()
{
    const QStringList& folders = m_engine->folders();
    m_env.openURL(QUrl::fromLocalFile(folders.isEmpty() ? m_env.paths.vorbelOut() : folders.first()));
}

void AppModel::openSlideshow(const EventMeta& event)
{
    if (const auto url = Links::slideshow(m_engine->webURL(), event.code))
        m_slides->open(*url);
}

void AppModel::manage(const EventMeta& event, const QString& part)
{
    if (const auto url = Links::manage(m_engine->webURL(), event.code, part))
        m_web->open(*url);
    m_ui->setTab(Tab::web);
}

void AppModel::openCoverEditor(const EventMeta& event)
{
    manage(event, QStringLiteral("cover"));
}

void AppModel::openJobSettings(const EventMeta& event)
{
    manage(event, QStringLiteral("settings"));
}

void AppModel::openTrash()
{
    if (const auto admin = Links::adminLink(m_engine->webURL())) {
        const QUrl url(admin->toString() + QStringLiteral("#trash"));
        if (url.isValid())
            m_web->open(url);
    }
    m_ui->setTab(Tab::web);
}

void AppModel::openGallery(const EventMeta& event)
{
    if (const auto url = Links::guest(m_engine->webURL(), event.code))
        m_env.openURL(*url);
}

std::function<void()> AppModel::openAdminApp() const
{
    const std::optional<QUrl> app = MemberMigrationStandIn::adminAppURL();
    if (!app)
        return {};
    return [open = m_env.openURL, url = *app] { open(url); };
}

void AppModel::finishUpgradeNotice()
{
    MemberMigrationStandIn::finish(*m_ui, *m_env.settings);
}

void AppModel::copy(const QString& text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

FTPPageActions AppModel::ftpPageActions()
{
    const QPointer<AppModel> self(this);
    return FTPPageActions::bind(*m_ftp, *m_engine, *m_ui, *m_cameras, *m_ftpPageUI,
                                [open = m_env.openURL](const QString& folder) { open(QUrl::fromLocalFile(folder)); },
                                [self] {
                                    if (self)
                                        self->openTrash();
                                });
}

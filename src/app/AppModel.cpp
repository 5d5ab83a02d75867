#include "app/AppModel.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageState.h"
#include "cameras/FTPSetupFlags.h"
#include "cameras/FTPThumbCache.h"
#include "core/Links.h"
#include "core/MemberMigration.h"
#include "core/SyncEngine.h"
#include "core/UIState.h"
#include "events/CloudInfo.h"
#include "events/TrashWatch.h"
#include "events/WebReleaseExec.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "status/AlertCenter.h"
#include "status/CoverStore.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewModel.h"
#include "status/ThumbStore.h"
#include "web/WebAlertSource.h"
#include "tools/manual/ManualSearch.h"
#include "tools/BannerBoard.h"
#include "tools/OnboardingModel.h"
#include "tools/RuntimeTools.h"
#include "tools/SetupProgress.h"
#include "tools/StudioBanner.h"
#include "ui/kit/WebHolder.h"
#include "ui/kit/WebPageKeyStorage.h"
#include "ui/kit/WebProfile.h"
#include "ui/window/SlideshowController.h"
#include "ui/onboarding/KeyHygiene.h"
#include "web/EventMeta.h"
#include "web/HttpClient.h"
#include "web/NetProbe.h"
#include "web/StudioInfo.h"
#include "web/WebRuntime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QWebEngineProfile>

namespace {

// The probe of the gallery address gives up after this long.
constexpr int kProbeTimeoutMs = 6000;
// Redirects a cover download follows at most.
constexpr int kCoverRedirects = 5;

// Cover downloads through the application's HTTP client: a name lookup that
// never ends holds neither other requests nor the quit. A cover is no larger
// than a photo the studio takes by default.
CoverStore::Fetch coverFetch(HttpClient& http)
{
    return [&http](const QUrl& url, std::function<void(CoverReply)> done) {
        HttpRequest request;
        request.url = url;
        request.redirects = kCoverRedirects;
        request.maxReply = StudioLimits::defaults().maxFileMB * 1024 * 1024;
        http.send(std::move(request), [done = std::move(done)](const HttpExchange& x) {
            done(CoverReply{x.error ? 0 : x.status, x.body});
        });
    };
}

} // namespace

AppModel::AppModel(AppModelEnv env, QObject* parent)
    : AppModel(std::move(env), nullptr, parent)
{
}

AppModel::AppModel(AppModelEnv env, std::unique_ptr<FTPServer> ftp, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_ftp(std::move(ftp))
{
    SettingsStore& settings = *m_env.settings;
    m_ui = std::make_unique<UIState>([](const QString& title) { return std::optional(Manual::faqFor(title)); });
    // The migration runs before any service reads its settings.
    const std::optional<UpgradeNotice> notice = MemberMigration(settings, m_env.now).run();
    // The gallery address's network probe, unless the environment brings its own.
    SyncEngineEnv sync = m_env.sync;
    if (!sync.probe) {
        m_probe = std::make_unique<NetProbe>();
        sync.probe = [probe = m_probe.get()](const QString& url, std::function<void(std::optional<int>)> done) {
            probe->head(url, kProbeTimeoutMs, std::move(done));
        };
    }
    m_engine = std::make_unique<SyncEngine>(m_env.paths, settings, sync);
    // The web view installs these scripts when it is made.
    WebHolder::extraUserScripts = {KeyHygiene::userScript()};
    m_webProfile = WebProfile::persistent(m_env.paths.appSupport() + QStringLiteral("/webview"));
    m_web = std::make_unique<WebHolder>(QString(), *m_webProfile);
    SlideshowEnv slides = SlideshowEnv::live(*m_webProfile, m_env.openURL, m_env.mainWindowScreen);
    if (m_env.adjustSlides)
        m_env.adjustSlides(slides);
    m_slides = std::make_unique<SlideshowController>(std::move(slides));
    m_keyStorage = m_env.keyStorage ? m_env.keyStorage
                                    : std::make_shared<WebPageKeyStorage>(m_web.get(), *m_webProfile);
    m_alerts = std::make_unique<AlertCenter>(AlertCenterEnv::live(*m_engine, settings, m_env.sound.get()));
    m_thumbs = std::make_unique<FTPThumbCache>(m_env.paths.caches() + QStringLiteral("/ftp-thumbs"));
    m_cameras = std::make_unique<FTPCameraBook>(settings, m_env.now());
    m_ftpPageState = std::make_unique<FTPPageState>();
    if (!m_ftp)
        m_ftp = std::make_unique<FTPServer>(m_env.ftp);
    m_alerts->directRoute = [ftp = QPointer<FTPServer>(m_ftp.get())] {
        return ftp && ftp->enabled() && ftp->route() == FTPRoute::direct;
    };
    wireFTP();
    if (const std::optional<QString> copy = settings.damagedCopy())
        recoverFromDamagedSettings(*copy);

    WebRuntimeEnv webEnv = WebRuntimeEnv::live(*m_engine, *m_keyStorage, settings);
    webEnv.pluginCarried = m_env.paths.bundledPlugin.has_value(); // as the onboarding first counts it
    if (m_env.adjustWeb)
        m_env.adjustWeb(webEnv);
    m_runtime = std::make_unique<WebRuntime>(webEnv, *m_engine, m_ftp.get());
    m_engine->setWeb(m_runtime.get());
    CloudInfoEnv cloudEnv = CloudInfoEnv::live(*m_engine, settings);
    if (m_env.adjustCloud)
        m_env.adjustCloud(cloudEnv);
    m_cloud = std::make_unique<CloudInfo>(*m_runtime, std::move(cloudEnv));
    m_runtime->setCloud(m_cloud.get());
    connect(m_engine.get(), &SyncEngine::changed, m_cloud.get(), &CloudInfo::activityChanged);

    TrashWatchEnv trashEnv;
    trashEnv.host = TrashWatchHost::live(*m_engine);
    trashEnv.home = m_env.paths.home;
    trashEnv.defaultOut = m_env.paths.vorbelOut();
    trashEnv.settings = &settings;
    trashEnv.listAskedAt = [runtime = QPointer<WebRuntime>(m_runtime.get())] {
        return runtime ? runtime->loop().lastTrashAt() : std::nullopt;
    };
    if (m_env.adjustTrash)
        m_env.adjustTrash(trashEnv);
    m_trash = std::make_unique<TrashWatch>(trashEnv);
    m_trash->setReleaseExec(WebReleaseExec::make(m_runtime->api(), m_trash->stopToken()));
    m_trash->start();
    m_alertSource = std::make_unique<WebAlertSource>(*m_runtime, *m_engine, m_ftp.get(), &StudioBannerItem::stopWords);
    m_alerts->webInputs = [runtime = QPointer<WebRuntime>(m_runtime.get()),
                           source = m_alertSource.get()]() -> std::optional<WebAlertInputs> {
        if (!runtime)
            return std::nullopt;
        return source->alertInputs();
    };
    m_http = std::make_unique<HttpClient>();
    m_overviewModel = std::make_unique<OverviewModel>(m_env.now);
    m_thumbStore = std::make_unique<ThumbStore>(m_env.now);
    m_covers = std::make_unique<CoverStore>(coverFetch(*m_http), m_env.now);
    // The camera and shutter times of the photos just sent.
    const auto noteUploads = [this] { m_overviewModel->noteUploads(m_engine->recentUploads(), m_engine->folders()); };
    connect(m_engine.get(), &SyncEngine::recentUploadsChanged, this, noteUploads);
    // The guest views of the event shown, from the event list's counters.
    const auto noteStats = [this] {
        const std::optional<EventMeta>& current = m_cloud->current();
        m_overviewModel->noteStats(m_cloud->stats(), current ? std::optional(current->code) : std::nullopt);
    };
    connect(m_cloud.get(), &CloudInfo::statsChanged, this, noteStats);
    connect(m_cloud.get(), &CloudInfo::currentChanged, this, noteStats);
    m_tools = std::make_unique<RuntimeTools>(*m_runtime, *m_engine, m_ftp.get(), m_env.tools);
    // Plug-in silence counts from the dismissal of its notice, when later than its log line.
    m_alertSource->dismissedAt = [runtime = m_runtime.get()] { return runtime->silentDismissedAt(); };
    m_onboarding = std::make_unique<OnboardingModel>(*m_runtime, m_tools->setup(), m_env.paths);
    m_tools->setPluginCarried([onboarding = m_onboarding.get()] { return onboarding->pluginCarried(); });
    m_alerts->pluginCarried = [onboarding = m_onboarding.get()] { return onboarding->pluginCarried(); };
    m_runtime->start();
    m_tools->start();

    m_engine->checkHealth(true);
    m_engine->countPending();

    const QPointer<WebHolder> web(m_web.get());
    const QPointer<SyncEngine> engine(m_engine.get());
    m_web->ui().studioOrigin = [engine]() -> std::optional<QString> {
        return engine ? Links::origin(engine->webURL()) : std::nullopt;
    };
    const QPointer<WebRuntime> runtime(m_runtime.get());
    m_web->ui().finished = [web, engine, runtime] {
        if (web)
            KeyHygiene::recheck(*web, engine.data());
        // Queued: the holder counts the page as loaded only after this.
        if (runtime)
            QMetaObject::invokeMethod(runtime, [runtime] {
                if (runtime)
                    runtime->studioPageLoaded();
            }, Qt::QueuedConnection);
    };
    // The studio's page is loaded only once a stored administrator key is gone.
    KeyHygiene::dropOwnerKey(*m_web, *m_engine, [web, engine] {
        if (!web || !engine)
            return;
        if (const auto url = Links::adminLink(engine->webURL()))
            web->loadTracked(*url);
        web->follow(*engine, &Links::adminLink);
    });
    m_ui->setUpgrade(notice);
}

AppModel::~AppModel()
{
    // The hidden storage page goes first: reads still waiting on it end while
    // the key store that asked still exists.
    m_keyStorage.reset();
    // Then the watch: its release thread may be waiting on the runtime's web client.
    m_trash.reset();
}

OverviewInputs AppModel::overviewInputs() const
{
    OverviewInputs in;
    in.engine = EngineView::of(*m_engine);
    in.alerts = m_alerts->active();
    in.alertTexts = m_alerts->detail();
    in.silencedUntil = m_alerts->silencedUntil();
    in.ftp = FTPServerView::of(*m_ftp);
    OverviewRuntime runtime;
    runtime.banners = m_tools->banners().banners();
    runtime.onboarding = m_tools->setup().onboarding();
    runtime.studio = m_runtime->studio();
    runtime.state = m_runtime->snapshot().state;
    runtime.sentPhotos = m_runtime->snapshot().sentPhotos;
    runtime.addedPhotos = m_runtime->snapshot().addedPhotos;
    in.runtime = runtime;
    in.events.created = m_cloud->created();
    in.events.current = m_cloud->current();
    in.events.stats = m_cloud->stats();
    in.events.deleteSoon = m_cloud->deleteSoon();
    in.events.metasLoaded = m_cloud->metasLoaded();
    in.events.metasFailed = m_cloud->metasFailed();
    in.trashed = m_trash->active();
    in.home = m_env.paths.home;
    in.pluginCarried = m_onboarding->pluginCarried();
    in.now = m_env.now();
    return in;
}

OverviewSnapshot AppModel::overview()
{
    OverviewSnapshot snap = OverviewAdapter::make(overviewInputs(), *m_overviewModel, *m_thumbStore, *m_cameras);
    // The web's cover from memory; a missing one loads and a redraw follows.
    if (snap.hero && snap.hero->coverImage.isNull() && snap.hero->meta.hasCover) {
        const EventMeta& meta = snap.hero->meta;
        if (const auto url = Links::cover(snap.hero->web, meta.code, meta.coverVer))
            snap.hero->coverImage = m_covers->image(*url);
    }
    return snap;
}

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
    m_ftp->resumeInterrupted();
    // The thumbnail cache learns of a photo before the engine passes it on.
    connect(m_ftp.get(), &FTPServer::received, m_thumbs.get(),
            [thumbs](const QString& path, FTPRoute, const QString& ip) {
                thumbs->noteReceived(path, ip.isEmpty() ? std::nullopt : std::optional<QString>(ip));
            });
    connect(m_ftp.get(), &FTPServer::received, this, [this, engine, settings](const QString& path, FTPRoute route) {
        if (engine) {
            engine->noteFTP(path, route == FTPRoute::direct, !m_onboarding || m_onboarding->pluginCarried());
            // Lightroom's photos reach the output folder only after it exports them.
            if (route == FTPRoute::direct)
                engine->tick(false, true, false);
        }
        settings->setValue(FTPSetupFlags::received, true);
        settings->setValue(FTPSetupFlags::lastRoute, rawValue(route));
    });
    connect(m_thumbs.get(), &FTPThumbCache::identityRead, this,
            [cameras](const QString& ip, const std::optional<QString>& model, const std::optional<QString>& serial) {
                if (cameras)
                    cameras->noteIdentity(ip, model, serial);
            });
    const auto syncCameras = [this] { m_cameras->sync(m_ftp->cameras(), m_env.now()); };
    connect(m_ftp.get(), &FTPServer::camLedgerChanged, this, syncCameras);
    syncCameras();
    connect(m_ftp.get(), &FTPServer::firstConnect, this,
            [settings] { settings->setValue(FTPSetupFlags::loggedIn, true); });

    // Statistics and sent photos, quiet for a moment: has a received photo been delivered?
    m_deliveredTick.setSingleShot(true);
    m_deliveredTick.setInterval(m_env.deliveredDelayMs);
    connect(&m_deliveredTick, &QTimer::timeout, this, &AppModel::persistDelivered);
    const auto changed = [this] { m_deliveredTick.start(); };
    connect(m_ftp.get(), &FTPServer::statsChanged, this, changed);
    connect(m_engine.get(), &SyncEngine::recentUploadsChanged, this, changed);
    m_deliveredTick.start();
}

void AppModel::persistDelivered()
{
    FTPPageAdapter::persistDelivered(FTPPageInputs::read(*m_ftp, *m_engine, *m_thumbs, m_env.now()), *m_env.settings);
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
    const std::optional<QUrl> app = MemberMigration::adminAppURL();
    if (!app)
        return {};
    return [open = m_env.openURL, url = *app] { open(url); };
}

void AppModel::finishUpgradeNotice()
{
    MemberMigration(*m_env.settings, m_env.now).finish(*m_ui);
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
    FTPPageActions actions = FTPPageActions::bind(
        *m_ftp, *m_engine, *m_ui, *m_cameras, *m_ftpPageState,
        [open = m_env.openURL](const QString& folder) { open(QUrl::fromLocalFile(folder)); },
        [self] {
            if (self)
                self->openTrash();
        });
    actions.persistDelivered = [self] {
        if (self)
            self->persistDelivered();
    };
    return actions;
}

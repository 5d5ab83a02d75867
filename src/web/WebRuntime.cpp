/*
 * Builds the parts of the web side, connects them and passes calls and signals between them and
 * the rest of the program. Many methods forward to one part: the loop for ticks and network
 * changes, the key entry for login and logout, the pass runner for uploads, the gallery for event
 * data. The parts are handed references to one another, so the order of construction matters.
 * Pending counts are answered at once from the published snapshot while a coroutine refreshes it.
 * The event list is optional and joins later through setCloud().
 */
#include "web/WebRuntime.h"

#include "core/Links.h"
#include "core/Pref.h"
#include "core/SyncEngine.h"
#include "core/WhenReady.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "web/GalleryReads.h"
#include "web/GatedPassRunner.h"
#include "web/KeepAwake.h"
#include "web/NetDiagnosis.h"
#include "web/StatusPost.h"
#include "web/StudioKeyEntry.h"
#include "web/StudioKeyStore.h"
#include "web/StudioReads.h"
#include "web/WebAPI.h"
#include "web/WebEventList.h"
#include "web/WebUploader.h"

#include <QFileInfo>

namespace {

const QString kKeepFromKey = QStringLiteral("webKeepFrom");

// The date before which photos are never sent: the stored one, else the
// start of today, which is stored so that a restart tomorrow keeps it.
QDateTime keepFromDate(SettingsStore& settings, const QDateTime& now)
{
    if (const std::optional<QDateTime> stored = settings.date(kKeepFromKey))
        return *stored;
    // The date is taken in local time: 23:30 UTC on the 4th, seen in UTC+2, gives 00:00 local time
    // on the 5th.
    const QDateTime today = now.toLocalTime().date().startOfDay();
    settings.setValue(kKeepFromKey, today);
    return today;
}

} // namespace

// The initialisers read m_env, not the moved-from `env`, and m_devicePrev reads m_device, so those
// members must be declared before the ones that use them. In the body each part is created before
// the first one that dereferences its pointer; moving a line up can bind a reference through a
// null pointer.
WebRuntime::WebRuntime(WebRuntimeEnv env, SyncEngine& engine, FTPServer* ftp, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_engine(engine)
    , m_ftp(ftp)
    , m_device(DeviceIdentity::load(*m_env.defaults, m_env.hostName, m_env.platformUUID))
    , m_devicePrev(m_device.prev)
    , m_pluginVersion(std::make_unique<HeaderPluginVersion>(m_env.paths.installedPlugin()))
    , m_tether(std::make_unique<TetherWatch>(m_env.paths.tetherIn()))
    , m_publication(m_env.uptime, m_env.later, m_notices)
    , m_standing(*m_env.defaults, m_notices, [this](const QString& text) { log(text); })
    , m_tasks(std::make_unique<TaskOwner>(this))
{
    // The origin is worked out on each call, so a changed base address is followed. Without a base
    // there is no origin.
    m_keyStore = std::make_unique<StudioKeyStore>(*m_env.keyStorage, [apiBase = m_env.apiBase]() -> std::optional<QString> {
        const std::optional<QUrl> base = apiBase();
        return base ? Links::origin(base->toString()) : std::nullopt;
    });

    WebAPIConfig config;
    // Unlike the key store's origin above, the API falls back to the default address when none is
    // set.
    config.base = m_env.apiBase().value_or(QUrl(Pref::defaultWebURL()));
    config.trustedRoots = m_env.trustedRoots;
    config.version = m_env.version;
    config.device = m_device;
    // The callbacks hold plain pointers to members, which must stay alive as long as the API may
    // call them. They ask for the value at the time of the call instead of fixing it here.
    config.pluginVersion = [plugin = m_pluginVersion.get()] { return plugin->get(); };
    config.devicePrev = [prev = &m_devicePrev] { return prev->get(); };
    config.captiveProbe = m_env.captiveProbe;
    config.clock = m_env.clock;
    m_api = std::make_unique<WebAPI>(
        config,
        [store = m_keyStore.get()] {
            // Only a key that was really read gets through; "none" and "notReady" both become no
            // key, so the API cannot tell them apart.
            return store->read().then([](const AdminKeyRead& r) {
                return r.kind == AdminKeyRead::Kind::key ? std::optional<QString>(r.value) : std::nullopt;
            });
        },
        [store = m_keyStore.get()](const QUrl& base) -> std::optional<QString> {
            // Looks up the key for the origin of the address given, not for the configured base;
            // an address without an origin gets none.
            const std::optional<QString> origin = Links::origin(base.toString());
            return origin ? store->keyAtHand(*origin) : std::nullopt;
        });

    m_keepFrom = keepFromDate(*m_env.defaults, m_env.clock());
    UploaderConfig uploaderConfig(m_env.paths, m_env.clock, m_keepFrom);
    uploaderConfig.pluginCarried = m_env.pluginCarried;
    // Runs after the fields above are set, so it can override them, and before the uploader is
    // built from the result.
    if (m_env.adjustUploader)
        m_env.adjustUploader(uploaderConfig);
    m_uploader = std::make_unique<WebUploader>(*m_api, uploaderConfig);

    const auto logLine = [this](const QString& text) { log(text); };
    const auto idle = [this](const QDateTime& now) { return isIdle(now); };
    m_net = std::make_unique<NetDiagnosis>(*m_api, m_env.clock, *m_tasks);
    // Comes before the status post, the pass runner and the gallery, which take m_reads or its
    // schedule by reference.
    m_reads = std::make_unique<StudioReads>(m_env, *m_api, *m_keyStore, *m_uploader, m_standing, m_publication, *m_net,
                                            *m_tasks, m_device, m_devicePrev, logLine, idle, [this] { studioAnswered(); });
    m_keyEntry = std::make_unique<StudioKeyEntry>(m_env, *m_api, *m_keyStore, *m_uploader, m_standing, *m_reads,
                                                  m_notices, *m_tasks, logLine);
    m_keepAwake = std::make_unique<KeepAwake>(m_env.power, m_engine, m_standing, m_publication);
    m_status = std::make_unique<StatusPost>(
        *m_api, *m_uploader, m_engine, ftp, m_device, m_standing, m_publication, m_reads->schedule(), *m_tasks, idle,
        [this](const QDateTime& now) -> std::optional<int> {
            // The status post takes only the number of minutes; whether the tether folder is the
            // source is dropped here.
            const auto silent = pluginSilentMinutes(now);
            return silent ? std::optional(silent->minutes) : std::nullopt;
        });
    // The event list is asked for through a callback because setCloud() can only be called after
    // construction, and may be called again later.
    m_passes = std::make_unique<GatedPassRunner>(
        *m_uploader, *m_api, *m_keyStore, m_standing, m_reads->schedule(), *m_net, m_publication, *m_keepAwake,
        m_engine, m_env, *m_tasks, [this]() { return m_cloudObject ? m_cloud : nullptr; }, [this] { tick(); });
    m_gallery = std::make_unique<GalleryReads>(*m_api, *m_uploader, m_standing, *m_reads, *m_tasks, m_env.clock, idle);
    m_loop = std::make_unique<WebRuntimeLoop>(m_env, m_engine, *m_api, *m_keyStore, *m_uploader, m_standing, *m_reads,
                                              *m_net, m_publication, *m_tasks,
                                              WebRuntimeLoop::Steps{*m_keepAwake, *m_status, *m_tether,
                                                                    [this] { return refreshPending(); }});

    // From here on the parts' signals are passed on as the runtime's own, so users need to connect
    // to this object only.
    connect(&m_publication, &SnapshotPublication::changed, this, &WebRuntime::snapshotChanged);
    // Whatever the uploader publishes, a running pass's progress included.
    connect(m_uploader.get(), &WebUploader::changed, this, [this] { setSnapshot(m_uploader->current()); });
    connect(&m_standing, &StudioStanding::studioChanged, this, &WebRuntime::studioChanged);
    connect(&m_standing, &StudioStanding::webGenerationChanged, this, &WebRuntime::webGenerationChanged);
    connect(&m_standing, &StudioStanding::codeOKChanged, this, &WebRuntime::codeOKChanged);
    connect(&m_standing, &StudioStanding::badKeyChanged, this, &WebRuntime::badKeyChanged);
    connect(&m_standing, &StudioStanding::netIssueChanged, this, &WebRuntime::netIssueChanged);
    connect(&m_standing, &StudioStanding::otherInstanceChanged, this, &WebRuntime::otherInstanceChanged);
    connect(&m_standing, &StudioStanding::storageChanged, this, &WebRuntime::storageChanged);
    connect(m_keyEntry.get(), &StudioKeyEntry::setupChanged, this, &WebRuntime::setupChanged);
    connect(m_passes.get(), &GatedPassRunner::jobLearned, this, &WebRuntime::jobLearned);
}

// The explicit reset keeps this order whatever place m_tasks has among the members.
WebRuntime::~WebRuntime()
{
    // Coroutines first: they use everything below.
    m_tasks.reset();
}

void WebRuntime::setCloud(WebEventList* cloud)
{
    m_cloud = cloud;
    // WebEventList is not a QObject itself, so the cast finds the object side of the
    // implementation. The code here tests m_cloudObject before it uses m_cloud; a list that is no
    // QObject leaves it null and is treated as absent.
    m_cloudObject = dynamic_cast<QObject*>(cloud);
}

void WebRuntime::log(const QString& text)
{
    m_engine.appendLog(text);
}

// The studio answered after it had not: the health lights and the event
// list, which showed its silence, look again now rather than on their timers.
void WebRuntime::studioAnswered()
{
    m_engine.webAnswered();
    if (m_cloudObject)
        m_cloud->studioAnswered();
}

void WebRuntime::start()
{
    m_loop->start();
}

void WebRuntime::stop()
{
    m_loop->stop();
}

QFuture<void> WebRuntime::tick()
{
    return m_loop->tick();
}

void WebRuntime::pathChanged(bool satisfied)
{
    m_loop->pathChanged(satisfied);
}

QFuture<void> WebRuntime::networkChanged()
{
    return m_loop->networkChanged();
}

void WebRuntime::studioPageLoaded()
{
    // A freshly loaded page may hold a key that is not known yet, so the loop is asked to tick
    // soon. With a key hash already cached, the load changes nothing.
    if (!m_keyStore->cachedKeyHash())
        m_loop->tickSoon();
}

void WebRuntime::wantStudioRead()
{
    m_reads->schedule().want();
}

const StudioReadSchedule& WebRuntime::studioReads() const
{
    return m_reads->schedule();
}

const PassGate& WebRuntime::passGate() const
{
    return m_passes->gate();
}

QFuture<ApiResult<StudioInfo>> WebRuntime::submitCode(const QString& text)
{
    return m_keyEntry->submit(text);
}

QString WebRuntime::submitMessage(const ApiError& error, WebGeneration generation)
{
    return StudioKeyEntry::message(error, generation);
}

void WebRuntime::acceptAgreement()
{
    m_keyEntry->acceptAgreement();
}

void WebRuntime::finishOnboarding()
{
    m_keyEntry->finishOnboarding();
}

QFuture<void> WebRuntime::logout()
{
    return m_keyEntry->logout();
}

std::optional<WebAlertSource::SilentMinutes> WebRuntime::pluginSilentMinutes(const QDateTime& now) const
{
    // A short-lived source that reads this runtime's own state. The empty wording is enough, since
    // the silence test uses no texts.
    WebAlertSource source(*this, m_engine, m_ftp.data(), {});
    source.dismissedAt = [this] { return m_silentDismissedAt; };
    return source.pluginSilentMinutes(now);
}

// Idle means nothing pending, no upload success within 30 minutes and no event details on screen.
// A success 1799 s ago still prevents it; at 1800 s it no longer does. healthEvery(), the reads,
// the status post and the gallery use this same test.
bool WebRuntime::isIdle(const QDateTime& now) const
{
    if (snapshot().pending != 0)
        return false;
    if (snapshot().lastSuccessAt && snapshot().lastSuccessAt->secsTo(now) < 1800)
        return false;
    return !(m_cloudObject && m_cloud->detailsVisible());
}

void WebRuntime::powerStep(const QDateTime& now)
{
    m_keepAwake->step(now);
}

QString WebRuntime::storageLine(qint64 used, std::optional<qint64> max, bool unlimited)
{
    return StudioStanding::storageLine(used, max, unlimited);
}

QString WebRuntime::statusMode() const
{
    return m_status->mode();
}

std::optional<QString> WebRuntime::ftpSummary() const
{
    return m_status->ftpSummary();
}

void WebRuntime::runPass(const QStringList& roots, int minAge, int transfers, bool full, std::stop_token stop,
                         std::function<void(WebPassSummary)> done)
{
    PassRequest request;
    request.roots = roots;
    request.minAge = minAge;
    request.transfers = transfers;
    request.full = full;
    // The future is not kept; the caller learns the outcome through `done`.
    launch(m_passes->run(request, stop, std::move(done)));
}

// Returns the last published count without waiting and asks for a fresh one. If the snapshot says
// 3 while 5 photos wait, this call gives 3 and a call after the refresh gives 5.
int WebRuntime::pendingCount() const
{
    if (!m_f.pendingRefreshing) {
        auto* self = const_cast<WebRuntime*>(this);
        // Queued, so the refresh starts from the event loop and not inside a const getter. Several
        // calls may queue before the first one runs, hence the second test of the flag. Qt drops
        // the queued call if this object is destroyed first.
        QMetaObject::invokeMethod(self, [self] {
            if (!self->m_f.pendingRefreshing)
                self->launch(self->refreshPending());
        }, Qt::QueuedConnection);
    }
    return snapshot().pending;
}

QCoro::Task<void> WebRuntime::refreshPending()
{
    if (m_f.pendingRefreshing)
        co_return;
    // Set before the first co_await, so a second refresh started during the wait returns at once.
    m_f.pendingRefreshing = true;
    QStringList roots;
    for (const QString& folder : m_engine.folders()) {
        // Folders that do not exist at the moment, such as those on an unplugged drive, are left
        // out of the count.
        if (QFileInfo::exists(folder))
            roots.append(folder);
    }
    QCoro::Task<std::optional<int>> counting = got(m_uploader->pendingCount(roots, m_engine.minAge()));
    const std::optional<int> count = co_await counting;
    // Read after the count has finished, so the snapshot published below is no older than that
    // count.
    QCoro::Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
    const std::optional<UploaderSnapshot> snap = co_await reading;
    if (snap)
        setSnapshot(*snap);
    m_f.pendingRefreshing = false;
    // Without a count the engine keeps its previous figure instead of being set to 0.
    if (count)
        m_engine.setPending(*count);
}

void WebRuntime::health(std::function<void(WebHealth)> done)
{
    // `this` is passed as the context of the wait, and `done` is moved into the callback to
    // outlive this call.
    whenReady(launch(m_gallery->health()), this, [done = std::move(done)](const WebHealth& h) { done(h); });
}

double WebRuntime::healthEvery() const
{
    // Idleness is judged anew on each call, so the interval goes from 600 back to 60 as soon as a
    // photo is pending.
    return isIdle(m_env.clock()) ? 600 : 60;
}

QFuture<std::optional<QList<EventMeta>>> WebRuntime::metas()
{
    return launch(m_gallery->metas());
}

QFuture<std::optional<EventStats>> WebRuntime::stats(const QString& code, const QString& folder)
{
    return launch(m_gallery->stats(code, folder));
}

QString WebRuntime::storageShown() const
{
    // The engine's text stands in while the runtime has none of its own.
    return storageText().value_or(m_engine.storageText());
}

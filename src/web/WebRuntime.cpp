// Construction of the web runtime, its helpers and the event-list link.
#include "web/WebRuntime.h"

#include "core/Links.h"
#include "core/Pref.h"
#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/WebAPI.h"
#include "web/WebEventList.h"
#include "web/WebUploader.h"

namespace {

const QString kKeepFromKey = QStringLiteral("webKeepFrom");

// The date before which photos are never sent: the stored one, else the
// start of today, which is stored so that a restart tomorrow keeps it.
QDateTime keepFromDate(SettingsStore& settings, const QDateTime& now)
{
    if (const std::optional<QDateTime> stored = settings.date(kKeepFromKey))
        return *stored;
    const QDateTime today = now.toLocalTime().date().startOfDay();
    settings.setValue(kKeepFromKey, today);
    return today;
}

} // namespace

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
    , m_tasks(std::make_unique<TaskOwner>(this))
{
    m_keyStore = std::make_unique<StudioKeyStore>(*m_env.keyStorage, [apiBase = m_env.apiBase]() -> std::optional<QString> {
        const std::optional<QUrl> base = apiBase();
        return base ? Links::origin(base->toString()) : std::nullopt;
    });

    WebAPIConfig config;
    config.base = m_env.apiBase().value_or(QUrl(Pref::defaultWebURL()));
    config.sessionConfig = m_env.sessionConfig;
    config.version = m_env.version;
    config.device = m_device;
    config.pluginVersion = [plugin = m_pluginVersion.get()] { return plugin->get(); };
    config.devicePrev = [prev = &m_devicePrev] { return prev->get(); };
    config.captiveProbe = m_env.captiveProbe;
    config.clock = m_env.clock;
    m_api = std::make_unique<WebAPI>(config, [store = m_keyStore.get()] {
        return store->read().then([](const AdminKeyRead& r) {
            return r.kind == AdminKeyRead::Kind::key ? std::optional<QString>(r.value) : std::nullopt;
        });
    });

    m_keepFrom = keepFromDate(*m_env.defaults, m_env.clock());
    UploaderConfig uploaderConfig(m_env.paths, m_env.clock, m_keepFrom);
    if (m_env.adjustUploader)
        m_env.adjustUploader(uploaderConfig);
    m_uploader = std::make_unique<WebUploader>(*m_api, uploaderConfig);
    connect(&m_publication, &SnapshotPublication::changed, this, &WebRuntime::snapshotChanged);
    // Whatever the uploader publishes, a running pass's progress included.
    connect(m_uploader.get(), &WebUploader::changed, this, [this] { setSnapshot(m_uploader->current()); });

    m_studio = StudioInfo::load(*m_env.defaults);
    m_f.codeOK = m_studio.has_value();

    m_timer.setInterval(tickSeconds * 1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    // A new web address takes the key and every request with it at once.
    connect(&m_engine, &SyncEngine::webURLChanged, this, &WebRuntime::addressChanged);
}

WebRuntime::~WebRuntime()
{
    // Coroutines first: they use everything below.
    m_tasks.reset();
}

void WebRuntime::setCloud(WebEventList* cloud)
{
    m_cloud = cloud;
    m_cloudObject = dynamic_cast<QObject*>(cloud);
}

QCoro::Task<void> WebRuntime::finished(QFuture<void> future)
{
    auto waiting = m_tasks->finished(std::move(future));
    co_await waiting;
}

void WebRuntime::log(const QString& text)
{
    m_engine.appendLog(text);
}

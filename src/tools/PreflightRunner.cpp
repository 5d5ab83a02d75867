/*
 * Fills a check's dependencies from the running app, runs the check and publishes the outcome.
 * deps copies the engine and FTP state as it is at the start, while the probes go in as callables
 * to be asked later. A finished report updates the stored one and its signal, then the settings
 * and the log, and last wakes the runtime.
 */
#include "tools/PreflightRunner.h"

#include "core/SyncEngine.h"
#include "core/VersionInfo.h"
#include "ftp/FTPServer.h"
#include "platform/SettingsStore.h"
#include "tools/Preflight.h"
#include "web/WebAPI.h"
#include "web/WebRuntime.h"

PreflightRunner::PreflightRunner(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, RuntimeToolsEnv env, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_engine(engine)
    , m_ftp(ftp)
    , m_env(std::move(env))
{
}

PreflightDeps PreflightRunner::deps() const
{
    PreflightDeps d(m_runtime.env().paths);
    WebAPI* api = &m_runtime.api();
    d.api = api;
    d.clock = m_runtime.env().clock;
    d.studio = [api] { return api->me(); };
    // Holds its own copy of the path and nothing of this runner, since it is called on the worker
    // thread.
    d.pluginInstalledVersion = [plugin = d.paths.installedPlugin()] { return VersionInfo::pluginVersion(plugin); };
    d.pluginLogPath = m_engine.pluginLog();
    d.watchedRoots = m_engine.folders();
    d.ftpEnabled = m_ftp && m_ftp->enabled();
    d.ftpDirect = d.ftpEnabled && m_ftp->route() == FTPRoute::direct;
    d.ftpListening = m_ftp && m_ftp->listening();
    d.pluginCarried = m_pluginCarried();
    d.onAC = m_env.onAC;
    d.freeBytes = m_env.freeBytes;
    d.hasBattery = m_env.hasBattery;
    d.loginItem = m_env.loginItem;
    return d;
}

QCoro::Task<PreflightReport> PreflightRunner::runPreflight()
{
    // The runner may be destroyed while the check is suspended, so no member may be touched after
    // the await until `self` is tested.
    const QPointer<PreflightRunner> self(this);
    PreflightDeps probes = deps();
    const bool carried = probes.pluginCarried;
    QCoro::Task<PreflightReport> checking = Preflight::run(std::move(probes));
    const PreflightReport report = co_await std::move(checking);
    if (!self)
        co_return report;
    // The comparison includes `at`, so equal rows from a later check still emit.
    if (report != m_preflight) {
        m_preflight = report;
        emit preflightChanged();
    }
    SettingsStore& settings = *m_runtime.env().defaults;
    settings.setValue(QStringLiteral("lastPreflightAt"), report.at);
    settings.setValue(QStringLiteral("lastPreflightOK"), report.codeReady && report.lightroomReady);
    const auto ready = [](bool ok) { return ok ? QStringLiteral("พร้อม") : QStringLiteral("ยังไม่พร้อม"); };
    const QString route = carried ? QStringLiteral(" · Lightroom ") : QStringLiteral(" · ทางรับรูป");
    m_engine.appendLog(QStringLiteral("ก่อนวันงาน: รหัส") + ready(report.codeReady) + route + ready(report.lightroomReady));
    m_runtime.wantStudioRead();
    m_runtime.tick();
    co_return report;
}

/*
 * Tracks how far the set-up has come and applies plug-in installs. Installing and reading files
 * run on worker threads through offMain(), while results, settings and signals are handled on the
 * main thread. Each install result goes through applyInstall(), which records it and then calls
 * refresh(); that leads to read() and apply(), where the restart hint and the onboarding steps are
 * worked out from files and settings. At most one result is kept, in m_files, so the steps can be
 * recomputed without a new read.
 */
#include "tools/SetupProgress.h"

#include "core/SyncEngine.h"
#include "core/VersionInfo.h"
#include "platform/SettingsStore.h"
#include "tools/PluginInstaller.h"
#include "web/PDPA.h"
#include "web/StudioNotifications.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// Runs `work` on a worker thread and `done` with its result on the main
// thread, unless `owner` is gone by then.
template <typename Work, typename Done>
void offMain(QObject* owner, Work work, Done done)
{
    using Result = std::invoke_result_t<Work>;
    // The owner is both parent and receiver: when it is destroyed, the watcher goes too and `done`
    // is never called.
    auto* watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)]() mutable {
        // The watcher is inside its own signal here, so it may only be deleted later; its result
        // can still be read below.
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set after the connection, so that work which ends at once is not missed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

SetupProgress::SetupProgress(AppPaths paths, SettingsStore& settings, SyncEngine& engine, StudioNotifications& notices,
                             std::function<QDateTime()> clock, std::function<bool()> codeOK, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_settings(settings)
    , m_engine(engine)
    , m_notices(notices)
    , m_clock(std::move(clock))
    , m_codeOK(std::move(codeOK))
{
}

// Runs on a worker thread with copied paths, so it must stay free of members. The folders count as
// ready only if all three exist.
SetupProgress::Files SetupProgress::readFiles(const AppPaths& paths, const QString& pluginLog)
{
    Files f;
    f.installed = VersionInfo::pluginVersion(paths.installedPlugin());
    f.running = VersionInfo::runningPluginVersion(pluginLog);
    f.foldersReady = QFileInfo::exists(paths.ftpIn()) && QFileInfo::exists(paths.tetherIn()) && QFileInfo::exists(paths.vorbelOut());
    return f;
}

bool SetupProgress::restartNeeded(const std::optional<QDateTime>& updatedAt, const QDateTime& now, const Files& files)
{
    if (!updatedAt || updatedAt->secsTo(now) >= restartWindow || !files.installed)
        return false;
    return !files.running || *files.running != *files.installed;
}

// Filled by position, so the order must match OnboardingProgress. A missing agreement never equals
// the app's version, and neither does one accepted for another version.
OnboardingProgress SetupProgress::progress(const std::optional<QString>& acceptedAgreement, const Files& files, bool codeOK)
{
    return {acceptedAgreement == PDPA::appVersion(), files.installed.has_value(), files.foldersReady, codeOK};
}

void SetupProgress::start()
{
    offMain(this, [paths = m_paths] { return PluginInstaller::ensureLatest(paths); },
            [this](const std::optional<PluginInstallResult>& result) {
                // applyInstall() ends with a refresh of its own; without a result the first look
                // has to be started here.
                if (result)
                    applyInstall(*result);
                else
                    refresh();
            });
}

QFuture<PluginInstallResult> SetupProgress::installPlugin()
{
    // Shared with the callback, which runs long after this function has returned. If this object
    // is destroyed first, the promise goes with the callback and its destructor cancels the
    // future.
    auto promise = std::make_shared<QPromise<PluginInstallResult>>();
    promise->start();
    offMain(this, [paths = m_paths] { return PluginInstaller::install(paths); },
            [this, promise](const PluginInstallResult& result) {
                // Applied before the future finishes, so a waiting caller finds settings and log
                // up to date, though the refresh may still be running.
                applyInstall(result);
                promise->addResult(result);
                promise->finish();
            });
    return promise->future();
}

void SetupProgress::applyInstall(const PluginInstallResult& result)
{
    // Only the signal depends on a change; the steps below run each time, so a repeated failure is
    // logged again.
    if (result != m_pluginInstall) {
        m_pluginInstall = result;
        emit pluginInstallChanged();
    }
    using Kind = PluginInstallResult::Kind;
    switch (result.kind) {
    case Kind::installed:
        m_settings.setValue(installedVersionKey, result.version);
        // A first install is no update: without this date restartNeeded() gives false.
        m_settings.remove(updatedAtKey);
        m_engine.appendLog(QStringLiteral("+ ติดตั้งปลั๊กอิน Lightroom เวอร์ชัน ") + result.version
                           + QStringLiteral(" แล้ว — ปิด-เปิด Lightroom 1 ครั้ง"));
        break;
    case Kind::updated:
        m_settings.setValue(installedVersionKey, result.to);
        // Starts the window in which restartNeeded() may ask for a restart.
        m_settings.setValue(updatedAtKey, m_clock());
        m_engine.appendLog(QStringLiteral("+ อัปเดตปลั๊กอิน Lightroom ") + result.from + QStringLiteral(" → ") + result.to
                           + QStringLiteral(" แล้ว — ปิด-เปิด Lightroom 1 ครั้ง"));
        emit pluginUpdated();
        break;
    case Kind::failed:
        m_engine.appendLog((m_pluginCarried() ? QStringLiteral("⚠ ติดตั้งปลั๊กอินไม่สำเร็จ: ")
                                              : QStringLiteral("⚠ สร้างโฟลเดอร์ไม่สำเร็จ: "))
                           + result.message);
        break;
    // Nothing to store or log, but the steps after the switch still run.
    case Kind::upToDate:
    case Kind::notBundled:
        break;
    }
    m_notices.post(StudioNotifications::vorbelPluginInstalled);
    emit changed();
    refresh();
}

// Calls made during a read share one further read: three of them lead to a single new look, which
// finishes all three futures.
QFuture<void> SetupProgress::refresh()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_waiting.push_back(promise);
    if (m_reading)
        m_readAgain = true;
    else
        read();
    return promise->future();
}

void SetupProgress::read()
{
    m_reading = true;
    // A look under way may have begun before the files changed: its waiters
    // are those that asked before it began.
    auto waiting = std::make_shared<std::vector<std::shared_ptr<QPromise<void>>>>(std::move(m_waiting));
    // A moved-from vector has no promised content, so it is emptied explicitly before new waiters
    // join.
    m_waiting.clear();
    offMain(this, [paths = m_paths, log = m_engine.pluginLog()] { return readFiles(paths, log); },
            [this, waiting](const Files& files) {
                // Cleared before apply(), so a refresh() called from one of its signals can begin
                // a new read.
                m_reading = false;
                apply(files);
                // Finished after apply(), so whoever waited sees the new values.
                for (const auto& promise : *waiting)
                    promise->finish();
                if (m_readAgain) {
                    m_readAgain = false;
                    read();
                }
            });
}

void SetupProgress::apply(const Files& files)
{
    const bool first = !m_files;
    m_files = files;
    setRestartNeeded(restartNeeded(m_settings.date(updatedAtKey), m_clock(), files));
    const OnboardingProgress next = progress(m_settings.string(agreementKey), files, m_codeOK());
    // The first reading is announced even when it equals the default: the
    // set-up screen waits for it.
    if (next != m_onboarding || first) {
        m_onboarding = next;
        emit onboardingChanged();
        emit changed();
    }
}

void SetupProgress::setRestartNeeded(bool needed)
{
    if (needed == m_restartNeeded)
        return;
    m_restartNeeded = needed;
    emit pluginRestartNeededChanged();
    emit changed();
}

void SetupProgress::reopenAgreement()
{
    m_settings.remove(agreementKey);
    m_settings.remove(QStringLiteral("onboardingDone"));
    // Recomputes at once from the last files, so the open agreement step shows without waiting for
    // the disk. Before the first reading there is nothing to recompute.
    if (m_files)
        apply(*m_files);
    emit changed();
    refresh();
}

void SetupProgress::forgetUpdate()
{
    // The date must go as well: with it still stored, the next apply() could turn the hint on
    // again.
    m_settings.remove(updatedAtKey);
    setRestartNeeded(false);
}

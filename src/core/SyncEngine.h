#pragma once

// The core area's async rule: models live on the main thread and talk through
// Qt signals and plain completion callbacks (the web side answers a pass or
// a health read through a `done` callback); core uses no coroutines and never
// waits in a nested event loop. Work leaves the main thread only through
// SyncEngineEnv::background (disk reads such as the upload log and free
// space): SyncEngineEnv::offMain runs it there and hands the result back with
// a queued call, dropped when its receiver is gone.

#include "core/AppPaths.h"
#include "core/HealthMonitor.h"
#include "core/SyncEngineEnv.h"
#include "core/SyncSettings.h"
#include "core/UploadLogFigures.h"
#include "core/WebPassRunner.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <vector>
#include <optional>
#include <stop_token>

class QTimer;
class SettingsStore;

// The auto-send controller. It decides when an upload pass runs (on start, on
// its loop timer, when the watched folders change, on request), runs at most
// one at a time through WebPassRunner, watches over a pass that hangs, counts
// what was sent and keeps the in-app log. Its collaborators own the rest:
// SyncSettings the settings and folder lists, UploadLogFigures the figures
// read back from the upload log, HealthMonitor the health lights. The engine
// is the face the screens use: its getters read through to them.
//
// Lives on the main thread; every property change emits changed().
class SyncEngine : public QObject {
    Q_OBJECT
public:
    // Free space below which the output folder's disk counts as low.
    static constexpr qint64 diskLowBytes = HealthMonitor::diskLowBytes;
    // Lines kept in the in-app log.
    static constexpr int logLimit = 200;

    SyncEngine(AppPaths paths, SettingsStore& settings, SyncEngineEnv env, QObject* parent = nullptr);
    ~SyncEngine() override;

    // Settings, saved on every set.
    const QStringList& folders() const { return m_settings->folders(); }
    void setFolders(const QStringList& folders);
    const QStringList& retiredFolders() const { return m_settings->retiredFolders(); }
    bool foldersKnown() const { return m_settings->foldersKnown(); }
    int interval() const { return m_settings->interval(); }
    void setInterval(int seconds);
    int minAge() const { return m_settings->minAge(); }
    void setMinAge(int seconds) { m_settings->setMinAge(seconds); }
    int transfers() const { return m_settings->transfers(); }
    void setTransfers(int transfers) { m_settings->setTransfers(transfers); }
    bool notify() const { return m_settings->notify(); }
    void setNotify(bool on) { m_settings->setNotify(on); }
    bool enabled() const { return m_settings->enabled(); }
    void setEnabled(bool on) { m_settings->setEnabled(on); }
    const QString& webURL() const { return m_settings->webURL(); }
    void setWebURL(const QString& url) { m_settings->setWebURL(url); }

    // Loop and pass state.
    bool running() const { return m_running; }
    bool busy() const { return m_busy; }
    int uploadedSession() const { return m_uploadedSession; }
    int uploadedToday() const { return m_figures->uploadedToday(); }
    int failed() const { return m_failed; }
    int pending() const { return m_pending; }
    std::optional<QDateTime> lastUpload() const { return m_lastUpload; }
    std::optional<QDateTime> lastRun() const { return m_lastRun; }
    const QString& lastError() const { return m_lastError; }
    const QStringList& log() const { return m_log; }
    std::optional<QDateTime> failingSince() const { return m_failingSince; }

    // Figures read from the upload log.
    const QList<Activity>& activity() const { return m_figures->activity(); }
    const QList<Upload>& recentUploads() const { return m_figures->recentUploads(); }
    const std::array<int, 24>& hourly() const { return m_figures->hourly(); }
    const QMap<QString, QString>& uploadFolders() const { return m_figures->uploadFolders(); }
    std::optional<QDateTime> lastLogUpload() const { return m_figures->lastLogUpload(); }

    // Health.
    const Health& health() const { return m_health->health(); }
    const QString& storageText() const { return m_health->storageText(); }
    std::optional<double> storageBytes() const { return m_health->storageBytes(); }
    std::optional<QDateTime> connBadSince() const { return m_health->connBadSince(); }
    int connBadChecks() const { return m_health->connBadChecks(); }
    std::optional<QDateTime> diskLowSince() const { return m_health->diskLowSince(); }
    // The plug-in exports into a folder that no watched folder covers.
    bool pluginMismatch() const { return m_health->pluginMismatch(); }

    const AppPaths& paths() const { return m_paths; }
    QString dataDir() const { return m_paths.webState(); }
    QString pluginLog() const { return m_paths.pluginLog(); }

    // The web side; held weakly when it is a QObject, else the caller clears it.
    WebPassRunner* web() const;
    void setWeb(WebPassRunner* web);

    void start();
    void stop();
    // Asks for a pass. `force` runs it while the loop is stopped; `instant`
    // makes a request during a pass count as one follow-up pass; `full` is
    // handed to the pass.
    void tick(bool force = false, bool instant = false, bool full = false);
    // A full pass at once, also while the loop is stopped.
    void syncNow();
    void countPending();
    // The web side's fresh count of photos still to send.
    void setPending(int pending) { publish(m_pending, pending); }
    // Logs a photo received from a camera: resized for the direct route, else
    // waiting for Lightroom (`pluginCarried`) or the photographer's own editing program.
    void noteFTP(const QString& path, bool directRoute, bool pluginCarried);
    void appendLog(const QString& text);

    // Watched folders.
    void addFolder(const QString& path, const QStringList& replacing);
    void forgetRetired(const QStringList& paths) { m_settings->forgetRetired(paths); }

    // Reads the upload log again (off the main thread).
    void refreshFromLog() { m_figures->refresh(); }

    void checkHealth(bool force);
    // The studio answered the web side after it had not: the web lights look
    // again now, not a health interval later.
    void webAnswered() { m_health->webAnswered(); }
    // Re-reads the plug-in log and the output folder (off the main thread).
    void checkLocalHealth() { m_health->checkLocal(); }
    // The work of the 30-second health timer.
    void healthTick();

signals:
    void changed();
    void foldersChanged();
    void webURLChanged(const QString& url);
    void recentUploadsChanged();

private:
    template <class T>
    void publish(T& field, const T& value);

    void scheduleTimer();
    void watchFolders();
    void requestPass(bool force, bool instant, bool full);
    void foldersChangedAt(const QList<double>& changedAt);
    void armFreshPhotoPasses(const QList<double>& changedAt);
    void scheduleFreshPass();
    void freshPhotoPass(double wakeAt);
    void finishTick(int gen, const WebPassSummary& summary);
    void countUploaded(int uploaded);
    void notifyUploaded(int n);
    void flushNotify();

    const AppPaths m_paths;
    const SyncEngineEnv m_env;
    SyncSettings* m_settings = nullptr;
    UploadLogFigures* m_figures = nullptr;
    HealthMonitor* m_health = nullptr;

    bool m_running = false;
    bool m_busy = false;
    int m_uploadedSession = 0;
    int m_failed = 0;
    int m_pending = 0;
    std::optional<QDateTime> m_lastUpload;
    std::optional<QDateTime> m_lastRun;
    QString m_lastError;
    QStringList m_log;
    std::optional<QDateTime> m_failingSince;

    QTimer* m_timer = nullptr;
    QTimer* m_healthTimer = nullptr;
    std::optional<double> m_busySince;
    int m_passGen = 0;
    std::stop_source m_passStop;
    bool m_watchdogFired = false;
    std::optional<double> m_watchdogAt;
    std::shared_ptr<void> m_watcher;
    bool m_rerun = false;
    std::vector<double> m_freshDues;      // uptimes when fresh photos are old enough, earliest first
    std::optional<double> m_freshWakeAt;  // the earliest wake-up planned for them
    int m_notifyPending = 0;
    std::optional<QDateTime> m_lastNotifyAt;
    bool m_notifyScheduled = false;
    WebPassRunner* m_web = nullptr;
    QPointer<QObject> m_webObject; // tracks the web side's life when it is a QObject
    bool m_webObjectTracked = false;
};

template <class T>
void SyncEngine::publish(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

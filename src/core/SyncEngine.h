#pragma once

// The core area's async rule: models live on the main thread and talk through
// Qt signals and plain completion callbacks (the web side answers a pass or
// a health read through a `done` callback); core uses no coroutines and never
// waits in a nested event loop. Work leaves the main thread only through
// SyncEngineEnv::background (disk reads such as the upload log and free
// space): SyncEngine::offMain runs it there and hands the result back with a
// queued call, dropped when the engine is gone.

#include "core/Activity.h"
#include "core/AppPaths.h"
#include "core/Health.h"
#include "core/SyncEngineEnv.h"
#include "core/Upload.h"
#include "core/UploadLog.h"
#include "core/WebPassRunner.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>
#include <stop_token>

class QTimer;
class SettingsStore;

// The auto-send controller. It decides when an upload pass runs (on start, on
// its loop timer, when the watched folders change, on request), runs at most
// one at a time through WebPassRunner, watches over a pass that hangs, and keeps
// the figures every screen shows about sending: counters read back from the
// upload log, the in-app log, and the health lights of the plug-in, the
// output folder, the network and the web side.
//
// Lives on the main thread; every property change emits changed().
class SyncEngine : public QObject {
    Q_OBJECT
public:
    // Free space below which the output folder's disk counts as low.
    static constexpr qint64 diskLowBytes = 2147483648LL;
    // Lines kept in the in-app log.
    static constexpr int logLimit = 200;

    SyncEngine(AppPaths paths, SettingsStore& settings, SyncEngineEnv env, QObject* parent = nullptr);
    ~SyncEngine() override;

    // Settings, saved on every set.
    const QStringList& folders() const { return m_folders; }
    void setFolders(const QStringList& folders);
    const QStringList& retiredFolders() const { return m_retiredFolders; }
    bool foldersKnown() const { return m_foldersKnown; }
    int interval() const { return m_interval; }
    void setInterval(int seconds);
    int minAge() const { return m_minAge; }
    void setMinAge(int seconds);
    int transfers() const { return m_transfers; }
    void setTransfers(int transfers);
    bool notify() const { return m_notify; }
    void setNotify(bool on);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    const QString& webURL() const { return m_webURL; }
    void setWebURL(const QString& url);

    // Loop and pass state.
    bool running() const { return m_running; }
    bool busy() const { return m_busy; }
    int uploadedSession() const { return m_uploadedSession; }
    int uploadedToday() const { return m_uploadedToday; }
    int failed() const { return m_failed; }
    int pending() const { return m_pending; }
    std::optional<QDateTime> lastUpload() const { return m_lastUpload; }
    std::optional<QDateTime> lastRun() const { return m_lastRun; }
    const QString& lastError() const { return m_lastError; }
    const QStringList& log() const { return m_log; }
    std::optional<QDateTime> failingSince() const { return m_failingSince; }

    // Figures read from the upload log.
    const QList<Activity>& activity() const { return m_activity; }
    const QList<Upload>& recentUploads() const { return m_recentUploads; }
    const std::array<int, 24>& hourly() const { return m_hourly; }
    const QMap<QString, QString>& uploadFolders() const { return m_uploadFolders; }
    std::optional<QDateTime> lastLogUpload() const { return m_lastLogUpload; }

    // Health.
    const Health& health() const { return m_health; }
    const QString& storageText() const { return m_storageText; }
    std::optional<double> storageBytes() const { return m_storageBytes; }
    std::optional<QDateTime> connBadSince() const { return m_connBadSince; }
    int connBadChecks() const { return m_connBadChecks; }
    std::optional<QDateTime> diskLowSince() const { return m_diskLowSince; }
    // The plug-in exports into a folder that no watched folder covers.
    bool pluginMismatch() const;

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
    // Logs a photo received from a camera.
    void noteFTP(const QString& path, bool directRoute);
    void appendLog(const QString& text);

    // Watched folders.
    void addFolder(const QString& path, const QStringList& replacing);
    void forgetRetired(const QStringList& paths);

    // Reads the upload log again (off the main thread).
    void refreshFromLog();

    void checkHealth(bool force);
    // Re-reads the plug-in log and the output folder (off the main thread).
    void checkLocalHealth();
    // The work of the 30-second health timer.
    void healthTick();

signals:
    void changed();
    void foldersChanged();
    void webURLChanged(const QString& url);
    void recentUploadsChanged();

private:
    struct LocalFacts;

    template <class T>
    void publish(T& field, const T& value);
    // Runs `work` off the main thread, then what it returns on the main
    // thread while the engine exists.
    void offMain(std::function<std::function<void(SyncEngine&)>()> work);

    void setRetiredFolders(const QStringList& list);
    void retire(const QStringList& old);

    void scheduleTimer();
    void watchFolders();
    void requestPass(bool force, bool instant, bool full);
    void armFreshPhotoPass();
    void scheduleFreshPass(double seconds);
    void freshPhotoPass();
    void finishTick(int gen, const WebPassSummary& summary);
    void countUploaded(int uploaded);
    void notifyUploaded(int n);
    void flushNotify();
    void rollDay();
    QString dayKey() const;

    void applyLog(std::optional<LogSummary> s);
    void applyLocalHealth(LocalFacts facts);
    void checkWebHealth(bool force);
    void applyWebHealth(const QDateTime& start, std::optional<int> netMs, const WebHealth& answer);

    const AppPaths m_paths;
    SettingsStore& m_settings;
    const SyncEngineEnv m_env;

    QStringList m_folders;
    QStringList m_retiredFolders;
    bool m_foldersKnown = true;
    int m_interval = 5;
    int m_minAge = 1;
    int m_transfers = 4;
    bool m_notify = true;
    bool m_enabled = true;
    QString m_webURL;
    bool m_running = false;
    bool m_busy = false;
    int m_uploadedSession = 0;
    int m_uploadedToday = 0;
    int m_failed = 0;
    int m_pending = 0;
    std::optional<QDateTime> m_lastUpload;
    std::optional<QDateTime> m_lastRun;
    QString m_lastError;
    QStringList m_log;
    QList<Activity> m_activity;
    Health m_health;
    QString m_storageText;
    std::optional<double> m_storageBytes;
    QList<Upload> m_recentUploads;
    std::array<int, 24> m_hourly{};
    QMap<QString, QString> m_uploadFolders;
    std::optional<QDateTime> m_lastLogUpload;
    std::optional<QDateTime> m_failingSince;
    std::optional<QDateTime> m_connBadSince;
    int m_connBadChecks = 0;
    std::optional<QDateTime> m_diskLowSince;

    QTimer* m_timer = nullptr;
    QTimer* m_healthTimer = nullptr;
    std::optional<double> m_busySince;
    int m_passGen = 0;
    std::stop_source m_passStop;
    bool m_watchdogFired = false;
    std::optional<double> m_watchdogAt;
    bool m_logReading = false;
    bool m_logAgain = false;
    QString m_todayKey;
    bool m_localChecking = false;
    bool m_localAgain = false;
    bool m_netChecking = false;
    std::optional<QDateTime> m_lastNetCheck;
    std::shared_ptr<void> m_watcher;
    bool m_rerun = false;
    std::optional<double> m_freshDue; // uptime when the newest fresh photo is old enough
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

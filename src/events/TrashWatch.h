#pragma once

#include "core/TrashedFolder.h"
#include "events/NameReleaser.h"
#include "events/ReleaseRoots.h"
#include "events/TrashWatchEnv.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>
#include <stop_token>

// Watches the output folders for folders that carry the name of a job
// deleted on the web, and releases such names on the web once no folder of
// that name is left. Every 10 s it refreshes the list in the background (the
// full walk only when the list or the folders changed, or a minute passed),
// starts one full send pass when a released folder comes back with photos,
// and runs one name-release pass on its own thread, turning what blocks a
// release into activity log lines. Main thread; `affected` has its own
// change signal.
class TrashWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr int reuseSeconds = 6 * 3600;
    static constexpr int rescanSeconds = 60;

    explicit TrashWatch(TrashWatchEnv env, QObject* parent = nullptr);
    ~TrashWatch() override;

    // The same-named folders of the last scan, released names left out.
    const QList<TrashedFolder>& affected() const { return m_affected; }
    // Those with new photos in them.
    QList<TrashedFolder> active() const;
    // Replaces `affected` (demonstration screens).
    void setDemo(const QList<TrashedFolder>& list);

    // The runner of the name release; without one nothing is released.
    void setReleaseExec(NameReleaser::Exec exec);
    // Ends a runner's wait when the watch goes.
    std::stop_token stopToken() const { return m_stop.get_token(); }

    // Starts the 10-second tick (the first tick runs at once); later calls do nothing.
    void start();
    void tick();
    bool scanning() const { return m_scanning; }
    bool releasing() const { return m_releasing; }

signals:
    void affectedChanged();

private:
    struct ScanResult;
    struct ReleaseResult;
    struct Reuse {
        QDateTime at;
        int files = 0;
    };

    void applyScan(const ScanResult& r);
    void reuseCheck(const QMap<QString, int>& counts);
    void releaseTick();
    void applyRelease(const ReleaseResult& r);
    void noteBlocker(const QString& key, const QString& reason);
    void setAffected(const QList<TrashedFolder>& list);
    QString listPath() const;

    const TrashWatchEnv m_env;
    QList<TrashedFolder> m_affected;
    QTimer m_timer;
    bool m_scanning = false;
    QString m_lastSig;
    std::optional<QDateTime> m_lastScan;
    std::shared_ptr<NameReleaser> m_releaser;
    bool m_releasing = false;
    QSet<QString> m_blockLogged;
    QSet<QString> m_saidOnce; // notes that stay said for the whole run
    QSet<QString> m_released;
    QHash<QString, Reuse> m_reuse;
    NameReleaser::Exec m_exec;
    std::stop_source m_stop;
    QFuture<void> m_scanWork;
    std::unique_ptr<QThread> m_releaseThread;
};

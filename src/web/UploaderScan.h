#pragma once

#include "web/KeptScan.h"
#include "web/TaskOwner.h"
#include "web/UploaderConfig.h"
#include "web/UploaderRecords.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FileSystemWatch;
class QThreadPool;
class UploaderLimits;
class UploaderLists;

// The uploader's view of the output folders: the latest scan of the roots of
// the last pass, what each photo still needs on the web, the pending count
// and the photo refused for its size.
//
// The listings are kept between scans (KeptScan) and a change watch on the
// roots tells which entries to read again; the roots are read whole while
// the watch is not set up yet, after it lost changes, and every
// config.rescanEvery seconds. What each kept photo needs is kept too, and
// worked out again only for the photos whose listing or list rows changed,
// so a scan and a count cost what changed, not what was sent. Reading runs
// on the pool, one look at a time. Used on the uploader's thread.
class UploaderScan {
public:
    // What a photo still needs on the web.
    struct Needs {
        bool full = true;
        bool thumb = true;
        bool operator==(const Needs&) const = default;
    };

    // A job folder of the latest scan.
    struct Job {
        QString folder; // composed name
        int old = 0;    // ready photos before the keep-from date
        std::optional<double> newest; // latest modification time of a ready photo
    };

    UploaderScan(const UploaderConfig& config, UploaderLists& lists, const UploaderLimits& limits, QThreadPool& pool,
                 TaskOwner& tasks);
    ~UploaderScan();

    // The roots and minimum age later scans use.
    void aim(const QStringList& roots, int minAge);

    // A scan of `roots` at `at`, leaving the latest scan as it is.
    QCoro::Task<QList<LocalJob>> scanned(QStringList roots, int minAge, QDateTime at);
    // Scans the roots aimed at again, at `at`: the latest scan.
    QCoro::Task<void> refresh(QDateTime at);
    // The jobs of the latest scan, ascending by folder.
    QList<Job> latest();
    // The photos of a job of the latest scan that need something, in scan order.
    QList<LocalFile> pendingOf(const QString& folder);
    // The photos of a job (by its key in the lists) in the latest scan, or of a
    // new scan when the latest does not hold it.
    QCoro::Task<QList<LocalFile>> filesOf(QString jobKey);

    // Nothing when the photo needs nothing (sent, refused or deleted on the web).
    std::optional<Needs> needs(const std::optional<QString>& code, const LocalFile& file);
    // Photos of the latest scan that need something, leaving out refused
    // folders and closed events.
    int countPending();
    // The same count for a scan of `roots` at `at`, leaving the latest scan as it is.
    QCoro::Task<int> countPending(QStringList roots, int minAge, QDateTime at);
    // The newest photo of the latest scan that a size refusal still holds back.
    std::optional<TooLargeFile> tooLarge();

private:
    // What the kept photos of one folder need, for its event and size limit.
    struct Index {
        bool valid = false;
        std::optional<QString> code;
        int limitMB = 0;
        QSet<QString> pending; // photos that need something
        QSet<QString> held;    // photos a size refusal holds back
        QHash<QString, QStringList> keyed; // names that differ from their keyed form, by that form
    };
    struct Scope {
        QList<KeptScan::Job> jobs;
        KeptScan::Bounds bounds;
    };

    // Brings the kept listings of `roots` up to date.
    QCoro::Task<void> look(QStringList roots);
    void watch(const QStringList& roots);
    void noteChanges(const QList<FsEvent>& batch);
    // Brings the kept needs in line with the listings and the lists.
    void sync(const KeptScan::Changed& changed);
    void index(const KeptScan::Folder& folder, Index& index, const QSet<QString>& names);
    Scope scope(const QStringList& roots, int minAge, const QDateTime& at, const QSet<QString>& trash);
    // The latest scan's jobs, kept until the listings or the aim change.
    const Scope& latestScope();
    KeptScan::Bounds bounds(int minAge, const QDateTime& at) const;
    const Index& indexOf(const QString& folder) const;
    int count(const Scope& scope);
    // The photos of `job` that need something (with their scan position), in scan order.
    QList<LocalFile> pendingIn(const KeptScan::Job& job, const KeptScan::Bounds& bounds) const;
    std::pair<int, QString> position(const KeptScan::Job& job, const QString& name, const KeptScan::Bounds& bounds) const;

    const UploaderConfig& m_config;
    UploaderLists& m_lists;
    const UploaderLimits& m_limits;
    QThreadPool& m_pool;
    TaskOwner& m_tasks;
    QStringList m_roots;
    int m_minAge = 1;
    QDateTime m_at;
    QSet<QString> m_trash;

    KeptScan m_kept;
    QHash<QString, Index> m_index; // by folder path
    int m_indexedMB = 0;           // the size limit of the last sync
    std::optional<Scope> m_latest;
    std::unique_ptr<FileSystemWatch> m_watch;
    QStringList m_watched;   // the roots it watches
    QSet<QString> m_trusted; // roots read whole since the watch was ready, and watched since
    QSet<QString> m_changed; // paths the watch named since the last look
    std::optional<QDateTime> m_lastWhole;
    bool m_looking = false;
    QFuture<void> m_lookDone;
};

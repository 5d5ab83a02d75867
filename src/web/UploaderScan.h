#pragma once

#include "web/TaskOwner.h"
#include "web/UploaderConfig.h"
#include "web/UploaderRecords.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QThreadPool;
class UploaderLimits;
class UploaderLists;

// The uploader's view of the output folders: the latest scan of the roots of
// the last pass, what each photo still needs on the web, the pending count
// and the photo refused for its size. Scans run on the pool. Used on the
// uploader's thread.
class UploaderScan {
public:
    // What a photo still needs on the web.
    struct Needs {
        bool full = true;
        bool thumb = true;
        bool operator==(const Needs&) const = default;
    };

    UploaderScan(const UploaderConfig& config, UploaderLists& lists, const UploaderLimits& limits, QThreadPool& pool,
                 TaskOwner& tasks);

    // The roots and minimum age later scans use.
    void aim(const QStringList& roots, int minAge);

    // A scan of `roots` at `at`, leaving the latest scan as it is.
    QCoro::Task<QList<LocalJob>> scanned(QStringList roots, int minAge, QDateTime at);
    // Scans the roots aimed at again, at `at`: the latest scan.
    QCoro::Task<void> refresh(QDateTime at);
    const QList<LocalJob>& latest() const { return m_latest; }
    // The photos of a job (by its key in the lists) in the latest scan, or of a
    // new scan when the latest does not hold it.
    QCoro::Task<QList<LocalFile>> filesOf(QString jobKey);

    // Nothing when the photo needs nothing (sent, refused or deleted on the web).
    std::optional<Needs> needs(const std::optional<QString>& code, const LocalFile& file);
    // Photos of `jobs` that need something, leaving out refused folders and closed events.
    int countPending(const QList<LocalJob>& jobs);
    // The newest photo of the latest scan that a size refusal still holds back.
    std::optional<TooLargeFile> tooLarge();

private:
    const UploaderConfig& m_config;
    UploaderLists& m_lists;
    const UploaderLimits& m_limits;
    QThreadPool& m_pool;
    TaskOwner& m_tasks;
    QStringList m_roots;
    int m_minAge = 1;
    QList<LocalJob> m_latest;
};

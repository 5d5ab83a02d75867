#pragma once

#include "core/WebPassRunner.h"
#include "web/EventMeta.h"
#include "web/EventStats.h"
#include "web/UploadTally.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>

#include <functional>
#include <optional>

class StudioReads;
class StudioStanding;
class TaskOwner;
class WebAPI;
class WebUploader;
struct WebOverview;

// The reads others ask of the studio's gallery: the web health answer of
// the auto-send controller with the storage figure, and the event list's
// events and statistics. Main thread; its waits go through the runtime's
// TaskOwner.
class GalleryReads {
public:
    using Clock = std::function<QDateTime()>;
    using Idle = std::function<bool(const QDateTime&)>; // the studio is quiet at that time

    GalleryReads(WebAPI& api, WebUploader& uploader, StudioStanding& standing, StudioReads& reads, TaskOwner& tasks,
                 Clock clock, Idle idle);

    // The web health: the studio record read when due, the storage read at
    // most every 15 minutes while active, hourly while idle; without a key,
    // an answer that asked nothing.
    QCoro::Task<WebHealth> health();
    // The events of the studio; a changed studio status, name or contact
    // in the answer updates the record. Their photo counts are kept for
    // stats(), each with the uploader's photos it holds.
    QCoro::Task<std::optional<QList<EventMeta>>> metas();
    // The statistics of one event, with the photo count of the last events read.
    QCoro::Task<std::optional<EventStats>> stats(QString code, QString folder);

private:
    using Tallies = QMap<QString, UploadTally>; // by event code
    // A studio's photo count of one folder, and of the uploader's photos
    // added to its event (UploadTally::added) how many it holds.
    struct PhotoCount {
        qint64 photos = 0;
        std::optional<int> addedAtRead; // none: the folder's event was not in the read or the tallies not known
        // The folder's photos besides those the uploader added, at the last
        // read with none of its photos on their way (none: no such read yet).
        std::optional<qint64> othersWhenSure;
    };
    // Keeps the photo counts of a read, given the uploader's tallies just
    // before it was asked and just after it came (none: not known).
    void keepCounts(const WebOverview& overview, const std::optional<Tallies>& before,
                    const std::optional<Tallies>& after);

    WebAPI& m_api;
    WebUploader& m_uploader;
    StudioStanding& m_standing;
    StudioReads& m_reads;
    TaskOwner& m_tasks;
    const Clock m_clock;
    const Idle m_idle;
    std::optional<QDateTime> m_lastStorageAt;
    QMap<QString, PhotoCount> m_overviewCounts; // by folder, as the studio names it
};

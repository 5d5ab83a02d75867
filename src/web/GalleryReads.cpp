/*
 * Answers questions about the studio's gallery by asking the web API and combining the replies
 * with what the uploader knows. metas() reads the overview, passes a changed studio record on and
 * keeps the photo counts; stats() later puts those counts into one event's figures, so it has a
 * photo count only for folders seen in the last successful overview. health() refreshes the studio
 * record and storage figure at limited intervals. The methods are coroutines, so other main-thread
 * work can run at each wait.
 */
#include "web/GalleryReads.h"

#include "core/FolderKeys.h"
#include "web/StudioReads.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <QHash>

GalleryReads::GalleryReads(WebAPI& api, WebUploader& uploader, StudioStanding& standing, StudioReads& reads,
                           TaskOwner& tasks, Clock clock, Idle idle)
    : m_api(api)
    , m_uploader(uploader)
    , m_standing(standing)
    , m_reads(reads)
    , m_tasks(tasks)
    , m_clock(std::move(clock))
    , m_idle(std::move(idle))
{
}

QCoro::Task<WebHealth> GalleryReads::health()
{
    // One moment serves the whole call, so the waits below do not shift the intervals.
    const QDateTime now = m_clock();
    if (m_standing.otherInstance())
        co_return WebHealth{std::nullopt, m_reads.schedule().lastOK(), m_standing.storageText(), m_standing.storageBytes()};

    // An answer that does not come is treated below as having no key.
    QCoro::Task<std::optional<bool>> asking = m_tasks.valueOf(m_api.hasKey());
    const std::optional<bool> hasKey = co_await asking;
    if (hasKey.value_or(false)) {
        QCoro::Task<bool> deciding = m_reads.due(now);
        const bool due = co_await deciding;
        if (due) {
            QCoro::Task<void> reading = m_reads.refresh();
            co_await reading;
        }
    }

    const double every = m_idle(now) ? 3600 : 900;
    if (m_standing.usable() && (!m_lastStorageAt || m_lastStorageAt->secsTo(now) >= every)) {
        // The stamp is set before the wait, so another health() call entered meanwhile does not
        // ask for the storage as well.
        m_lastStorageAt = now;
        QCoro::Task<std::optional<ApiResult<WebStorage>>> reading = m_tasks.valueOf(m_api.storage(false));
        const std::optional<ApiResult<WebStorage>> storage = co_await reading;
        if (!storage || !storage->ok()) {
            // The next attempt comes 300 s later while active, 3000 s while idle.
            m_lastStorageAt = now.addSecs(-600);
        } else {
            const WebStorage& s = storage->value();
            m_standing.setStorage(s.bytes, s.maxBytes);
        }
    }
    // Without a key the studio is not asked: its silence is no failure.
    co_return WebHealth{m_reads.schedule().lastOKMs(), m_reads.schedule().lastOK(), m_standing.storageText(),
                        m_standing.storageBytes(), hasKey.value_or(false)};
}

QCoro::Task<std::optional<QList<EventMeta>>> GalleryReads::metas()
{
    if (m_standing.otherInstance())
        co_return std::nullopt;
    // The events may also be read while the studio record is still awaited; stats() is stricter
    // and needs a usable standing.
    if (!m_standing.usable() && !m_standing.awaitingRecord())
        co_return std::nullopt;
    // The tallies are taken on both sides of the overview request. Photos sent while the web was
    // counting can then be recognised as in doubt, which one reading could not show.
    QCoro::Task<std::optional<Tallies>> tallying = m_tasks.valueOf(m_uploader.tallies());
    const std::optional<Tallies> before = co_await tallying;
    QCoro::Task<std::optional<ApiResult<WebOverview>>> reading = m_tasks.valueOf(m_api.overview());
    const std::optional<ApiResult<WebOverview>> reply = co_await reading;
    if (!reply)
        co_return std::nullopt;
    if (!reply->ok()) {
        const ApiError& e = reply->error();
        // A refused key or a studio_ code such as studio_paused suggests the stored record is
        // outdated, so a fresh read is requested. Other errors only mean no answer now.
        if (e.code == ApiCode::unauthorized || ApiCodes::rawValue(e.code).startsWith(QLatin1String("studio_")))
            m_reads.schedule().want();
        co_return std::nullopt;
    }
    const WebOverview& overview = reply->value();
    QCoro::Task<std::optional<Tallies>> tallyingAgain = m_tasks.valueOf(m_uploader.tallies());
    const std::optional<Tallies> after = co_await tallyingAgain;
    // The counts are kept before the waits below, so a stats() call running during them already
    // finds the new ones.
    keepCounts(overview, before, after);
    const std::optional<StudioInfo>& studio = m_standing.studio();
    // An unknown status makes the whole studio part ignored, its name and contact included.
    if (overview.studio && studio && overview.studio->status != StudioStatus::unknown) {
        const StudioInfo& web = *overview.studio;
        // A copy is changed, so members not assigned below keep the values of the stored record.
        StudioInfo mine = *studio;
        const bool statusOrReason = mine.status != web.status || mine.pausedReason != web.pausedReason;
        if (statusOrReason || mine.name != web.name || mine.contact != web.contact) {
            mine.status = web.status;
            mine.name = web.name;
            mine.contact = web.contact;
            mine.reason = web.reason;
            mine.pausedReason = web.pausedReason;
            // A new name or contact is complete as it came; a new status or pause reason also asks
            // for a full read.
            if (statusOrReason)
                m_reads.schedule().want();
            m_standing.setStudio(mine);
            QCoro::Task<void> telling = m_tasks.whenDone(m_uploader.studioChanged(mine));
            co_await telling;
        }
    }
    QCoro::Task<void> noting = m_tasks.whenDone(m_uploader.noteMetas(overview.events));
    co_await noting;
    co_return overview.events;
}

QCoro::Task<std::optional<EventStats>> GalleryReads::stats(QString code, QString folder)
{
    if (!m_standing.usable())
        co_return std::nullopt;
    QCoro::Task<std::optional<ApiResult<EventStats>>> reading = m_tasks.valueOf(m_api.stats(code));
    const std::optional<ApiResult<EventStats>> reply = co_await reading;
    if (!reply || !reply->ok())
        co_return std::nullopt;
    EventStats stats = reply->value();
    // The map keeps the studio's own spelling as its key. The composed form is tried first, then
    // the folder exactly as given.
    auto count = m_overviewCounts.constFind(FolderKeys::nfcKey(folder));
    if (count == m_overviewCounts.cend())
        count = m_overviewCounts.constFind(folder);
    if (count == m_overviewCounts.cend()) {
        // Without a kept count, the photo figure of the statistics reply is dropped too, while
        // views and saves stay.
        stats.photos.reset();
        stats.addedAtRead.reset();
    } else {
        stats.photos = count->photos;
        stats.addedAtRead = count->addedAtRead;
    }
    co_return stats;
}

// Works out, for each folder, the count to show and how many of the uploader's photos it includes.
// Example: 120 photos with 20 added and none in doubt gives 100 others. If the next read says 123
// with 20 added and 5 in doubt, others is 103; the rise of 3 fits within 5, so 120 is kept and the
// three are not counted twice.
void GalleryReads::keepCounts(const WebOverview& overview, const std::optional<Tallies>& before,
                              const std::optional<Tallies>& after)
{
    // Counts come by folder but tallies by event code, so the events link the two; composed names
    // let different spellings meet.
    QHash<QString, QString> codes; // composed folder -> event code
    for (const EventMeta& e : overview.events)
        codes.insert(FolderKeys::nfcKey(e.folder), e.code);
    // A new map is filled, so folders gone from the reply drop out with their history.
    QMap<QString, PhotoCount> counts;
    for (auto it = overview.counts.cbegin(); it != overview.counts.cend(); ++it) {
        PhotoCount count{it.value(), std::nullopt, std::nullopt};
        // The last sure figure is carried over even when this read has no tallies, so a later read
        // in doubt still has something to compare with.
        if (const auto kept = m_overviewCounts.constFind(it.key()); kept != m_overviewCounts.cend())
            count.othersWhenSure = kept->othersWhenSure;
        const auto code = codes.constFind(FolderKeys::nfcKey(it.key()));
        if (code != codes.cend() && before && after) {
            const UploadTally was = before->value(*code);
            const int inDoubt = UploadTally::inDoubt(was, after->value(*code));
            const qint64 others = it.value() - was.added;
            count.addedAtRead = was.added;
            if (inDoubt == 0) {
                count.othersWhenSure = others;
            } else if (count.othersWhenSure) {
                // The studio may have counted some of the photos on their way,
                // which come on top of the count again once written down. A
                // rise since the last sure read that they alone can make is
                // taken as theirs: with no one else sending, that is exact. A
                // fall, or a rise beyond them, means the gallery changed from
                // elsewhere too, and the count is taken as it came: a photo on
                // its way is mostly still travelling. Either way the figure is
                // off by at most the photos in doubt, and the next sure read
                // is exact.
                const qint64 rise = others - *count.othersWhenSure;
                if (rise >= 0 && rise <= inDoubt)
                    count.photos -= rise;
            }
        }
        counts.insert(it.key(), count);
    }
    m_overviewCounts = counts;
}

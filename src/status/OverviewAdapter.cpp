/*
 * Assembles the overview's snapshot from the inputs, the model's remembered values and the picture
 * stores. make() runs top to bottom and later parts read earlier ones: the hero's counters and the
 * camera block feed the route, and the camera block also corrects the checklist and labels the
 * activity feed. The texts and states of those parts come from their own builders; what is decided
 * here is which source wins when two of them know the same thing.
 */
#include "status/OverviewAdapter.h"

#include "cameras/FTPCameraBook.h"
#include "core/Links.h"
#include "core/ThaiTime.h"
#include "ftp/FTPInboxPlan.h"
#include "status/ActivityFeed.h"
#include "status/CameraBlock.h"
#include "status/Checklist.h"
#include "status/OvTime.h"
#include "status/OverviewModel.h"
#include "status/RouteModel.h"
#include "status/ThumbStore.h"

#include <algorithm>

namespace OverviewAdapter {

namespace {

// A loaded list is tested first, so a later failed refresh does not replace "no events yet" with
// an error.
void emptyHero(OverviewSnapshot& s, const OverviewEvents& ev)
{
    if (ev.metasLoaded) {
        s.emptyTitle = QStringLiteral("ยังไม่มีงาน");
        s.emptyDetail = QStringLiteral("ส่งรูปเข้าโฟลเดอร์งานใหม่ แอพจะสร้าง QR ให้เอง หรือสร้างงานในหน้า โปรเจ็ค & แกลเลอรี");
    } else if (ev.metasFailed) {
        s.emptyTitle = QStringLiteral("โหลดรายการงานจากเว็บไม่ได้");
        s.emptyDetail = QStringLiteral("ตรวจอินเทอร์เน็ต · แอพลองใหม่เองทุก 1 นาที");
    } else {
        s.emptyTitle = QStringLiteral("กำลังโหลดงานจากเว็บ…");
        s.emptyDetail = QStringLiteral("ใช้เวลาไม่กี่วินาทีหลังเปิดแอพ");
    }
    s.emptyCanOpenWeb = ev.metasLoaded;
}

// The stamp is part of the id, so the same file sent again later gets an id of its own. For
// "2026/09/30 14:40:29", mid(11, 5) gives "14:40" and right(8) gives "14:40:29".
OverviewSnapshot::Photo photo(const Upload& u, const QDateTime& now)
{
    // A stamp that does not parse leaves only the "ago" text empty; the photo is still listed.
    const std::optional<QDateTime> at = OvTime::stamp(u.stamp);
    // mid() and right() stay inside the text, however short the stamp is.
    return {u.folder + u'/' + u.name + u.stamp, u.name, u.stamp.mid(11, 5), u.stamp.right(8),
            at ? thaiAgo(at, now) : QString(), QImage()};
}

// An event's photos: the studio's count as last read plus the photos this
// run added to the event after that read, so photos deleted in the gallery
// stay gone. Until the studio's count is read, this computer's photos alone.
std::optional<qint64> eventPhotos(const QString& code, const std::optional<EventStats>& counters,
                                  const std::optional<OverviewRuntime>& runtime)
{
    // Nothing sent yields no value instead of 0, because the true count is still unknown at this
    // point.
    if (!counters || !counters->photos) {
        const int sent = runtime ? runtime->sentPhotos.value(code) : 0;
        return sent > 0 ? std::optional<qint64>(sent) : std::nullopt;
    }
    if (!counters->addedAtRead || !runtime)
        return counters->photos;
    // With 120 photos read when 5 had been added, and 9 added by now, the result is 120 + (9 - 5)
    // = 124. The max keeps a lower counter from pulling the studio's figure down.
    return *counters->photos + std::max(0, runtime->addedPhotos.value(code) - *counters->addedAtRead);
}

} // namespace

OverviewSnapshot make(const OverviewInputs& in, OverviewModel& model, ThumbStore& thumbs, const FTPCameraBook& book)
{
    OverviewSnapshot s;
    const EngineView& e = in.engine;
    // Points into the inputs, so it is valid only as long as they are; null when there is no
    // receiver.
    const FTPServerView* ftp = in.ftp ? &*in.ftp : nullptr;
    const bool ftpOn = ftp && ftp->enabled;

    s.now = in.now;
    s.dateLine = OvTime::thaiDate(in.now);
    s.liveClock = true;
    s.status = StatusSummary::make(e, in.alerts, ftp, in.alertTexts, in.pluginCarried);
    if (in.runtime) {
        s.banners = in.runtime->banners;
        if (in.runtime->onboarding && !in.runtime->onboarding->complete())
            s.onboarding = in.runtime->onboarding;
        if (const auto& studio = in.runtime->studio) {
            s.studioName = studio->name;
            // The record's used bytes follow the latest storage answer: the same figure as every other page.
            s.studioUsage = StudioUsage{double(studio->usageBytes), double(studio->limits.maxBytes),
                                        studio->jobsActive, studio->limits.maxJobs, studio->unlimited()};
        }
    }
    s.silencedUntil = in.silencedUntil;
    s.running = e.running;
    s.pluginCarried = in.pluginCarried;
    if (e.pluginMismatch) {
        // The home check matters: replacing an empty string would insert "~" around each character
        // of the path.
        QString path = e.health.pluginOut;
        if (!in.home.isEmpty())
            path.replace(in.home, QStringLiteral("~"));
        s.pluginMismatchPath = path;
    }
    s.createdEvent = in.events.created;
    s.trashed = in.trashed;
    if (ftpOn && ftp->route == FTPRoute::direct)
        s.trashDirectJob = FTPInboxPlan::jobFolder(ftp->job).normalized(QString::NormalizationForm_C);
    s.deleteSoon = in.events.deleteSoon;

    // Declared outside the branch because the route below needs the view count as well; it stays
    // empty without a current event.
    std::optional<EventStats> counters;
    if (const auto& current = in.events.current) {
        // Looked up with contains() first, since value() alone would turn an event without stats
        // into a default record.
        counters = in.events.stats.contains(current->code) ? std::optional(in.events.stats.value(current->code))
                                                           : std::nullopt;
        const std::optional<QUrl> guest = Links::guest(e.webURL, current->code);
        OverviewSnapshot::Hero hero;
        hero.meta = *current;
        hero.web = e.webURL;
        hero.guestURL = guest ? guest->toString(QUrl::FullyEncoded) : QString();
        if (!hero.guestURL.isEmpty())
            hero.qr = model.qr(hero.guestURL);
        if (counters) {
            hero.views = counters->views;
            hero.saves = counters->saves;
        }
        // The web's count is read now and then; the photos this computer
        // sent since are counted with each upload.
        hero.photos = eventPhotos(current->code, counters, in.runtime);
        s.eventPhotos = hero.photos;
        s.hero = hero;
    } else {
        emptyHero(s, in.events);
    }

    if (ftpOn)
        s.camera = CameraBlock::make(*ftp, model.cameraModel(), book, in.now);

    // The later of the two known upload times wins, and either may be absent.
    std::optional<QDateTime> lastUpload = e.lastUpload;
    if (e.lastLogUpload && (!lastUpload || *e.lastLogUpload > *lastUpload))
        lastUpload = e.lastLogUpload;
    // Needs s.camera, so the camera block has to be built before the route.
    const bool camWeak = s.camera && s.camera->signal == CameraSignal::weak;
    s.route = RouteModel::make(e, in.alerts, ftp, counters ? counters->views : std::nullopt, camWeak, lastUpload,
                               in.trashed, in.now, in.pluginCarried);
    s.shutterToWeb = model.shutterToWeb(e.recentUploads);

    s.checklist = Checklist::make(e, in.alerts, ftp, in.runtime, in.now, in.pluginCarried);
    // Checklist::make() knows only one camera address. With two or more live cameras the item
    // keeps its id and title, but its detail becomes the number of cameras.
    if (s.camera && s.camera->liveCount() >= 2) {
        for (OverviewSnapshot::CheckItem& item : s.checklist) {
            if (item.id == QStringLiteral("cam")) {
                item = {item.id, item.title, QStringLiteral("กล้อง %1 ตัว").arg(s.camera->liveCount()), true};
                break;
            }
        }
    }

    const QList<Upload> recent = e.recentUploads.mid(0, recentPhotos);
    for (qsizetype i = 0; i < recent.size(); ++i) {
        OverviewSnapshot::Photo p = photo(recent[i], in.now);
        // The list is newest first, so index 0 is the latest photo and asks for the big picture.
        // If that is null, the thumbnail takes its place below.
        if (i == 0)
            p.image = model.bigImage(recent[i], e.folders);
        if (p.image.isNull())
            p.image = thumbs.image(recent[i], e.folders);
        s.recent.append(p);
    }

    s.sentToday = e.uploadedToday;
    s.failed = e.failed;
    s.hourly = e.hourly;
    s.hour = in.now.time().hour();

    ActivityFeed::Inputs feed;
    if (ftp)
        feed.ftpEvents = ftp->events;
    // The feed gets the whole upload list, not just the recentPhotos entries shown as pictures.
    feed.uploads = e.recentUploads;
    feed.guests = model.guestEvents();
    feed.current = in.events.current;
    if (s.camera)
        feed.cameraModel = s.camera->model;
    feed.drops = ftp ? ftp->stats.drops : 0;
    feed.now = in.now;
    // Camera names are needed only when there are several. The label holds its own copy of the
    // rows but only a reference to the book, so it must not outlive the book.
    if (s.camera && s.camera->multi()) {
        feed.label = [&book, rows = s.camera->cameras](const QString& ip) { return book.label(ip, rows); };
    }
    s.feed = ActivityFeed::make(feed, [&model](const Upload& u) { return model.delay(u); });
    s.storageUsed = e.storageBytes;
    return s;
}

} // namespace OverviewAdapter

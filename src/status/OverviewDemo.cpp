// The overview's fixed sample snapshots, for drawing the page without any
// live service.
#include "status/OverviewDemo.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageDemo.h"
#include "core/Links.h"
#include "core/Pref.h"
#include "ftp/FTPCameraLedger.h"
#include "status/CameraBlock.h"
#include "status/OvTime.h"
#include "status/QRCode.h"
#include "status/RouteModel.h"
#include "status/ThumbPaths.h"

#include <QFileInfo>

namespace {

using S = Health::State;
using Tone = OverviewSnapshot::FeedItem::Tone;

// The sample's event and photo names are kept here because the hero, the photo strip and the feed
// must name the same things.
const QString kCode = QStringLiteral("demo26");
const QString kFolder = QStringLiteral("Wedding_Demo");
const QString kTitle = QStringLiteral("งานแต่ง คุณเอ & คุณบี");
const QString kPhotoPrefix = QStringLiteral("DSC_");
constexpr int kFirstPhoto = 5658;
// Must not exceed the number of entries in the times list in make(), which is indexed up to this
// count.
constexpr int kPhotoCount = 7;
constexpr double kGiB = 1073741824.0;

// A fixed moment makes each drawing of the page alike; the current time steps in only if that
// moment is not valid in the local time zone.
QDateTime demoNow()
{
    const QDateTime t(QDate(2026, 9, 30), QTime(14, 40, 31));
    return t.isValid() ? t : QDateTime::currentDateTime();
}

// No path, or one that is not an existing file, gives a null picture, so the sample can be drawn
// without any image files.
QImage picture(const std::optional<QString>& path)
{
    return path && QFileInfo(*path).isFile() ? ThumbPaths::load({*path}, 1400) : QImage();
}

// Fills only the fields the plain stations need. The label's own state and the warning detail keep
// their defaults; multi() sets those itself.
RouteNode station(const QString& name, const QString& symbol, S state, const QString& label, const QString& detail)
{
    RouteNode n;
    n.name = name;
    n.symbol = symbol;
    n.state = state;
    n.label = label;
    n.detail = detail;
    return n;
}

OverviewSnapshot::FeedItem feedItem(const QString& id, const QDateTime& time, const QString& title,
                                    const QString& detail, const QString& symbol, Tone tone)
{
    return {id, time, title, detail, symbol, tone};
}

} // namespace

namespace OverviewDemo {

// Paused changes the banner, the status, two route stations and the key item together, so the page
// tells one story. Unlimited changes the studio's name and usage figures. The event, its counts
// and the photos are the same in all variants.
OverviewSnapshot make(bool paused, bool unlimited, const std::optional<QString>& cover,
                                        const QStringList& photos)
{
    OverviewSnapshot s;
    const QString studio = unlimited ? QStringLiteral("สตูดิโอตัวอย่าง พลัส") : QStringLiteral("สตูดิโอตัวอย่าง");
    // The paused studio's banner is the status's subject.
    const StudioBannerItem pausedBanner =
        StudioBannerItem::make(StudioBannerKind::of(StudioBannerKind::Case::paused), std::nullopt);
    if (paused)
        s.banners = {pausedBanner};
    // Bytes used and allowed, then active and allowed jobs, then the unlimited flag: the same
    // order the live adapter fills.
    s.studioUsage = unlimited ? StudioUsage{1.2 * kGiB, 1024 * kGiB, 14, 1000, true}
                              : StudioUsage{1.8 * kGiB, 25 * kGiB, 3, 60, false};
    s.studioName = studio;
    s.now = demoNow();
    s.dateLine = OvTime::thaiDate(s.now);
    // The sample's time stands still, unlike the live snapshot, which sets this to true.
    s.liveClock = false;
    // The paused status takes its title and detail from the banner, so the two cannot drift apart.
    s.status = paused ? StatusSummary{LightLevel::bad, pausedBanner.title, pausedBanner.detail, true}
                      : StatusSummary{LightLevel::ok, QStringLiteral("พร้อมใช้งาน")};
    s.running = true;

    EventMeta meta;
    meta.code = kCode;
    meta.folder = kFolder;
    meta.title = kTitle;
    meta.date = QStringLiteral("30 September 2026");
    meta.active = true;
    meta.hasCover = true;
    OverviewSnapshot::Hero hero;
    hero.meta = meta;
    hero.web = Pref::defaultWebURL();
    const std::optional<QUrl> guest = Links::guest(hero.web, kCode);
    hero.guestURL = guest ? guest->toString(QUrl::FullyEncoded) : QString();
    hero.photos = 124;
    hero.views = 38;
    hero.saves = 12;
    hero.coverImage = picture(cover);
    // Without a guest link there is nothing to encode, and the QR picture stays null.
    hero.qr = hero.guestURL.isEmpty() ? QImage() : QRCode::matrix(hero.guestURL, 8);
    s.hero = hero;

    // Stations follow the photo's path. When paused, photos wait at the computer (warn) because
    // the cloud refuses them (bad), while the gallery stays open to guests.
    s.route = {
        station(QStringLiteral("Lightroom"), QStringLiteral("camera.aperture"), S::ok, QStringLiteral("กำลังเฝ้า"),
                QStringLiteral("ล่าสุด 14:40")),
        station(QStringLiteral("เครื่องนี้"), QStringLiteral("laptopcomputer"), paused ? S::warn : S::ok,
                paused ? QStringLiteral("รอส่ง 12 รูป") : QStringLiteral("ส่งครบแล้ว"), QStringLiteral("ล่าสุด 14:40:29")),
        station(QStringLiteral("คลาวด์"), QStringLiteral("cloud"), paused ? S::bad : S::ok,
                paused ? QStringLiteral("สตูดิโอถูกพัก") : QStringLiteral("ตอบใน 0.4 วิ"), QStringLiteral("ผ่านเว็บ Vorbel")),
        station(QStringLiteral("แกลเลอรี"), QStringLiteral("photo.on.rectangle.angled"), S::ok,
                QStringLiteral("แขกเข้าดูได้"), QStringLiteral("38 คนเข้าดู")),
    };
    // Ids and titles match those of Checklist::make(). The "cam" item is absent because this
    // sample has no receiver; multi() puts it in front.
    s.checklist = {
        {QStringLiteral("lr"), QStringLiteral("Lightroom พร้อม"), QStringLiteral("ปลั๊กอินติดตั้งแล้ว · กำลังเฝ้าโฟลเดอร์"), true},
        {QStringLiteral("auto"), QStringLiteral("ส่งอัตโนมัติเปิดอยู่"), QStringLiteral("รูปใหม่ส่งขึ้นเว็บเอง"), true},
        {QStringLiteral("code"), QStringLiteral("รหัสพร้อม"),
         paused ? QStringLiteral("สตูดิโอพักอยู่ — ติดต่อแอดมิน") : QStringLiteral("สตูดิโอ ") + studio + QStringLiteral(" · ใช้งาน"),
         !paused},
    };
    // One time for each photo, newest first.
    const QStringList times{QStringLiteral("14:40"), QStringLiteral("14:39"), QStringLiteral("14:37"), QStringLiteral("14:35"),
                            QStringLiteral("14:33"), QStringLiteral("14:31"), QStringLiteral("14:29")};
    for (int i = 0; i < kPhotoCount; ++i) {
        // Counts down from the newest photo: DSC_5658 at index 0 to DSC_5652 at index 6.
        const int number = kFirstPhoto - i;
        OverviewSnapshot::Photo p;
        p.id = QStringLiteral("d%1").arg(number);
        p.name = kPhotoPrefix + QString::number(number) + QStringLiteral(".jpg");
        p.time = times[i];
        // The newest photo has real seconds, two before the sample's 14:40:31; the others are
        // given ":00".
        p.fullTime = i == 0 ? QStringLiteral("14:40:29") : times[i] + QStringLiteral(":00");
        p.ago = i == 0 ? QStringLiteral("1 นาทีที่แล้ว") : QString();
        // Fewer paths than photos is allowed; the remaining photos get a null picture.
        p.image = picture(i < photos.size() ? std::optional(photos[i]) : std::nullopt);
        s.recent.append(p);
    }
    s.eventPhotos = 124;
    // Equal to the sum of the hourly values below, 6 + 14 + 22 + 18 + 23 + 41 = 124, and to the
    // event's photo count. Change them together.
    s.sentToday = 124;
    s.hourly[9] = 6;
    s.hourly[10] = 14;
    s.hourly[11] = 22;
    s.hourly[12] = 18;
    s.hourly[13] = 23;
    s.hourly[14] = 41;
    // The hour of demoNow(), and the last one given a value above.
    s.hour = 14;
    // Entries run from new to old. The first names the same photo as the first picture.
    s.feed = {
        feedItem(QStringLiteral("1"), s.now,
                 QStringLiteral("รูป ") + kPhotoPrefix + QString::number(kFirstPhoto) + QStringLiteral(" ขึ้นแกลเลอรี"),
                 kTitle + QStringLiteral(" · ใช้เวลา 42 วิ"), QStringLiteral("photo.on.rectangle.angled"), Tone::upload),
        feedItem(QStringLiteral("2"), s.now.addSecs(-60), QStringLiteral("แขกเปิดแกลเลอรี +3"),
                 QStringLiteral("รวม 38 คนเข้าดู"), QStringLiteral("person.2"), Tone::guest),
    };
    // Taken from the usage record, which both variants set above, so the two storage figures
    // agree.
    s.storageUsed = s.studioUsage->used;
    return s;
}

// Extends the normal sample (not paused, not unlimited) with several cameras. The camera block,
// route station, checklist item and feed entries draw their numbers from one set of rows.
OverviewSnapshot multi(const std::optional<QString>& cover, const QStringList& photos)
{
    OverviewSnapshot s = make(false, false, cover, photos);
    // Uses the sample's own time, as the rows below do for their day key, so that today's counts
    // belong to the same day.
    const FTPPageDemo::Cameras d = FTPPageDemo::cameraStats(s.now);
    const QList<FTPCameraRow> rows =
        FTPCameraBook::rows(d.cams, d.ids, d.letters, {}, FTPCameraLedger::dayKey(s.now), s.now);
    // Added up from the rows instead of written as fixed numbers, so the totals follow if the
    // sample cameras change.
    qint64 received = 0;
    qint64 drops = 0;
    int live = 0;
    for (const FTPCameraRow& r : rows) {
        received += r.receivedToday;
        drops += r.drops;
        live += r.live ? 1 : 0;
    }
    const QString cameraB = QStringLiteral("172.20.10.3");

    OverviewSnapshot::Camera camera;
    camera.link = OverviewSnapshot::Camera::Link::connected;
    camera.model = QStringLiteral("Nikon Z6III");
    camera.cameraIP = cameraB;
    camera.macAddress = QStringLiteral("172.20.10.2:21");
    camera.receivedToday = received;
    camera.avgSeconds = 21.0;
    camera.kbps = 430;
    camera.drops = drops;
    camera.signal = CameraBlock::worstSignal(rows);
    camera.cameras = rows;
    s.camera = camera;

    // Built by hand because it needs labelState and detailWarn, which the helper does not set. The
    // local name hides the station() function from here on.
    RouteNode station;
    station.name = QStringLiteral("กล้อง");
    station.symbol = QStringLiteral("wifi");
    station.state = S::warn;
    station.label = RouteModel::cameraLabel(live, received);
    // The label stays fine while the station as a whole warns: cameras are connected, but the
    // signal is weak.
    station.labelState = S::ok;
    station.detail = QStringLiteral("หลุด %1 ครั้ง").arg(drops);
    station.detailWarn = QStringLiteral("สัญญาณอ่อน");
    // Cameras come before Lightroom on the photo's path, hence the front of the list.
    s.route.prepend(station);

    // Same wording as the live adapter uses for two or more live cameras.
    s.checklist.prepend({QStringLiteral("cam"), QStringLiteral("กล้องต่อ Wi‑Fi ถึงเครื่องนี้"), QStringLiteral("กล้อง %1 ตัว").arg(live), true});

    // Ten and then eleven minutes before now, 14:30:31 and 14:29:31, so appending keeps the feed
    // running from new to old.
    s.feed.append(feedItem(QStringLiteral("3"), s.now.addSecs(-600), QStringLiteral("กล้องต่อเข้ามา (Wi‑Fi)"),
                           QStringLiteral("กล้อง B · Nikon Z6III · ") + cameraB, QStringLiteral("wifi"), Tone::camera));
    s.feed.append(feedItem(QStringLiteral("4"), s.now.addSecs(-660), QStringLiteral("กล้องหลุด (ครั้งที่ %1)").arg(drops),
                           QStringLiteral("กล้อง B · สัญญาณอ่อน · ขยับกล้องให้ใกล้เรา\u2060เตอร์/hotspot"),
                           QStringLiteral("wifi.slash"), Tone::warn));
    return s;
}

} // namespace OverviewDemo

/*
 * Checks how the overview page's data is put together, from its parts up to the whole snapshot.
 * The first tests call ActivityFeed, CameraBlock and Checklist directly with hand-made views. The
 * fixture then holds one OverviewInputs along with the model, thumbnail store and camera book that
 * OverviewAdapter::make takes; a test edits the inputs and calls make again to see the new
 * snapshot. The clock is fixed at now throughout, so ages and limits are exact. The longest tests
 * follow the photo count through reads, uploads and restarts.
 */
#include "TestSupport.h"
#include "cameras/FTPCameraBook.h"
#include "platform/SettingsStore.h"
#include "status/ActivityFeed.h"
#include "status/CameraBlock.h"
#include "status/Checklist.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewModel.h"
#include "status/ThumbStore.h"

#include <gtest/gtest.h>

namespace {

using Tone = OverviewSnapshot::FeedItem::Tone;
using Link = OverviewSnapshot::Camera::Link;

const QDateTime now(QDate(2026, 5, 2), QTime(14, 0, 0));

QString stampOf(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

Upload sent(const QString& folder, const QString& name, const QDateTime& t)
{
    return {folder, name, stampOf(t)};
}

FTPEvent event(FTPEventKind kind, const QDateTime& t, const QString& detail = {}, const QString& ip = QStringLiteral("192.168.1.20"))
{
    FTPEvent e;
    e.kind = kind;
    e.time = t;
    e.detail = detail;
    e.ip = ip;
    return e;
}

QStringList titles(const QList<OverviewSnapshot::FeedItem>& items)
{
    QStringList t;
    for (const auto& i : items)
        t.append(i.title);
    return t;
}

QList<OverviewSnapshot::FeedItem> feed(const ActivityFeed::Inputs& in)
{
    return ActivityFeed::make(in, {});
}

// A receiver that is on, has its port and listens. Cases start from it and change what they are
// about.
FTPServerView listening()
{
    FTPServerView f;
    f.enabled = true;
    f.portState = FTPPortState::ok;
    f.listeningPorts = {2121};
    return f;
}

} // namespace

TEST(ActivityFeed, BurstsFoldAndSourcesInterleave)
{
    ActivityFeed::Inputs in;
    in.now = now;
    // The list runs newest first. Neighbours 110 s apart fold although the whole burst spans 220
    // s, so the gap is measured between neighbours; below, 121 s splits two photos into separate
    // rows.
    in.uploads = {sent("job", "c.jpg", now.addSecs(220)), sent("job", "b.jpg", now.addSecs(110)), sent("job", "a.jpg", now)};
    EXPECT_EQ(titles(feed(in)), QStringList{"ขึ้นแกลเลอรี 3 รูป"});
    EXPECT_EQ(feed(in).first().detail, QStringLiteral("ล่าสุด c"));

    in.uploads = {sent("job", "b.jpg", now.addSecs(121)), sent("job", "a.jpg", now)};
    EXPECT_EQ(feed(in).size(), 2);
    in.uploads = {sent("one", "b.jpg", now), sent("two", "a.jpg", now)};
    EXPECT_EQ(feed(in).size(), 2);

    // A gap of 60 s would fold, but the camera's photo at 30 s lies between the two and breaks the
    // burst. Its row takes the file name from before the first separator for the title and the
    // rest for the detail.
    in.uploads = {sent("job", "b.jpg", now.addSecs(60)), sent("job", "a.jpg", now)};
    in.ftpEvents = {event(FTPEventKind::upload, now.addSecs(30), "x.jpg · 2150 KB · 3 วิ · 700 KB/วิ")};
    EXPECT_EQ(titles(feed(in)), (QStringList{"รูป b ขึ้นแกลเลอรี", "รับรูปจากกล้อง x.jpg", "รูป a ขึ้นแกลเลอรี"}));
    EXPECT_EQ(feed(in)[1].detail, QStringLiteral("2150 KB · 3 วิ · 700 KB/วิ"));

    in.uploads = {sent("job", "a.jpg", now)};
    in.ftpEvents = {};
    // 3 new guests go into the title and the total of 1234 into the detail, with a thousands
    // separator. At the same time stamp the upload stays ahead.
    OverviewModel::GuestEvent g{now, 3, 1234};
    in.guests = {g};
    const auto rows = feed(in);
    EXPECT_EQ(titles(rows), (QStringList{"รูป a ขึ้นแกลเลอรี", "แขกเปิดแกลเลอรี +3"}));
    EXPECT_EQ(rows[1].detail, QStringLiteral("รวม 1,234 คนเข้าดู"));
    EXPECT_EQ(rows[1].tone, Tone::guest);
}

TEST(ActivityFeed, LimitsAndWhatNeverShows)
{
    ActivityFeed::Inputs in;
    in.now = now;
    // Ten different folders keep the photos from folding, so the six rows come from the limit.
    for (int i = 0; i < 10; ++i)
        in.uploads.append(sent(QStringLiteral("f%1").arg(i), "a.jpg", now.addSecs(-i)));
    in.uploads.append({QStringLiteral("x"), QStringLiteral("bad.jpg"), QStringLiteral("2026/05")});
    EXPECT_EQ(feed(in).size(), 6);
    // A stamp that cannot be read gives no row, and neither does a login.
    in.uploads = {{QStringLiteral("x"), QStringLiteral("bad.jpg"), QStringLiteral("garbage")}};
    in.ftpEvents = {event(FTPEventKind::login, now)};
    EXPECT_TRUE(feed(in).isEmpty());
    EXPECT_TRUE(feed({}).isEmpty());
}

TEST(ActivityFeed, CameraRows)
{
    ActivityFeed::Inputs in;
    in.now = now;
    // drops counts down from the newest event: the first row is number 2, the second number 1, and
    // the older ones have no number.
    in.drops = 2;
    in.ftpEvents = {event(FTPEventKind::drop, now.addSecs(-10), "หลุด"), event(FTPEventKind::drop, now.addSecs(-20), "หลุด"),
                    event(FTPEventKind::drop, now.addSecs(-30), "หลุด"),
                    event(FTPEventKind::drop, now.addDays(-1), "หลุด"),
                    event(FTPEventKind::connect, now.addDays(-2))};
    const auto rows = feed(in);
    EXPECT_EQ(titles(rows), (QStringList{"กล้องหลุด (ครั้งที่ 2)", "กล้องหลุด (ครั้งที่ 1)", "กล้องหลุด", "กล้องหลุด",
                                         "กล้องต่อเข้ามา (Wi‑Fi)"}));
    EXPECT_EQ(rows[0].detail, QStringLiteral("หลุด · ขยับกล้องให้ใกล้เราเตอร์/hotspot"));
    EXPECT_EQ(rows[4].detail, QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(rows[0].id.startsWith(QStringLiteral("c")));
    EXPECT_EQ(rows[0].id.mid(1), in.ftpEvents[0].id.toString(QUuid::WithoutBraces).toUpper());

    // A label found for the address takes the place of the model name, and is also put before the
    // drop's detail.
    in.cameraModel = QStringLiteral("Nikon Z 6III");
    EXPECT_EQ(feed(in)[4].detail, QStringLiteral("Nikon Z 6III · 192.168.1.20"));
    in.label = [](const QString&) { return std::optional(QStringLiteral("กล้อง B")); };
    EXPECT_EQ(feed(in)[4].detail, QStringLiteral("กล้อง B · 192.168.1.20"));
    EXPECT_EQ(feed(in)[0].detail, QStringLiteral("กล้อง B · หลุด · ขยับกล้องให้ใกล้เราเตอร์/hotspot"));
}

TEST(ActivityFeed, TheCurrentEventNamesItsFolderWhateverTheComposition)
{
    ActivityFeed::Inputs in;
    in.now = now;
    EventMeta current;
    current.folder = QString::fromUtf8("งานเล็ก").normalized(QString::NormalizationForm_D);
    current.title = QStringLiteral("Wedding");
    in.current = current;
    in.uploads = {sent(QString::fromUtf8("งานเล็ก").normalized(QString::NormalizationForm_C), "a.jpg", now)};
    // The duration callback answers 42 s whatever the upload; the row's detail joins it to the
    // title of the current event, whose folder matches the upload's.
    const auto rows = ActivityFeed::make(in, [](const Upload&) { return std::optional<qint64>(42); });
    EXPECT_EQ(rows.first().detail, QStringLiteral("Wedding · ใช้เวลา 42 วิ"));
}

TEST(CameraBlock, LinkAddressAndSignal)
{
    testsupport::TempHome home;
    SettingsStore settings(home.path() + QStringLiteral("/s.json"));
    const FTPCameraBook book(settings, now);
    struct Case {
        const char* name;
        std::function<void(FTPServerView&)> set;
        Link link;
    };
    // The order of precedence: a busy port outranks a connection, and a receiver without a
    // listening port is starting. After that the newest file decides: 119 s ago is connected, 120
    // s no longer. A login 20 minutes old still makes it quiet, one of 31 minutes leaves it
    // waiting.
    const std::vector<Case> cases{
        {"port taken even in session", [](FTPServerView& f) { f.portState = FTPPortState::busy; f.stats.connectedFrom = "1.2.3.4"; }, Link::busy},
        {"not listening", [](FTPServerView& f) { f.listeningPorts.clear(); }, Link::starting},
        {"file 119 s ago", [](FTPServerView& f) { f.stats.lastReceived = now.addSecs(-119); }, Link::connected},
        {"file 120 s ago, login 20 min ago", [](FTPServerView& f) { f.stats.lastReceived = now.addSecs(-120); f.stats.lastConnectedAt = now.addSecs(-1200); }, Link::quiet},
        {"login 31 min ago", [](FTPServerView& f) { f.stats.lastConnectedAt = now.addSecs(-31 * 60); }, Link::waiting},
    };
    for (const Case& c : cases) {
        FTPServerView f = listening();
        c.set(f);
        EXPECT_EQ(CameraBlock::make(f, std::nullopt, book, now).link, c.link) << c.name;
    }
    FTPServerView f = listening();
    // The camera's address comes from the upload: the phone check and the loopback address in
    // front of it are passed over. The rate is read from the end of the upload's detail, 250 KB/s,
    // which counts as weak.
    f.events = {event(FTPEventKind::phoneCheck, now, {}, "10.0.0.9"), event(FTPEventKind::connect, now, {}, "127.0.0.1"),
                event(FTPEventKind::upload, now, "a.jpg · 2000 KB · 1 วิ · 250 KB/วิ", "10.0.0.7")};
    f.primaryIP = QStringLiteral("10.0.0.2");
    OverviewSnapshot::Camera c = CameraBlock::make(f, std::nullopt, book, now);
    EXPECT_EQ(c.cameraIP, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(c.macAddress, QStringLiteral("10.0.0.2:2121"));
    EXPECT_EQ(c.model, QStringLiteral("กล้อง"));
    EXPECT_EQ(c.kbps, 250);
    EXPECT_EQ(c.signal, CameraSignal::weak);
    f.events.clear();
    f.listeningPorts.clear();
    f.primaryIP.reset();
    // Without an address a dash is shown. The port falls back from the one listened on to the
    // configured one, and to 21 when there is none.
    EXPECT_EQ(CameraBlock::make(f, QStringLiteral("Z"), book, now).cameraIP, QStringLiteral("—"));
    EXPECT_EQ(CameraBlock::make(f, QStringLiteral("Z"), book, now).macAddress, QStringLiteral("—:21"));
    f.ports = {2100};
    EXPECT_EQ(CameraBlock::make(f, QStringLiteral("Z"), book, now).macAddress, QStringLiteral("—:2100"));
}

TEST(CameraBlock, WorstSignalOfTheSendingCameras)
{
    FTPCameraRow sendingFair;
    sendingFair.sending = true;
    sendingFair.signal = CameraSignal::fair;
    FTPCameraRow idleWeak;
    idleWeak.signal = CameraSignal::weak;
    // While a camera is sending, idle ones are left out, so fair wins over the idle weak. With
    // none sending all of them count, and an empty list gives unknown.
    EXPECT_EQ(CameraBlock::worstSignal({sendingFair, idleWeak}), CameraSignal::fair);
    FTPCameraRow idleGood;
    idleGood.signal = CameraSignal::good;
    EXPECT_EQ(CameraBlock::worstSignal({idleGood, idleWeak}), CameraSignal::weak);
    EXPECT_EQ(CameraBlock::worstSignal({}), CameraSignal::unknown);
}

TEST(Checklist, ItemsAndTheKeyLine)
{
    EngineView e;
    e.running = true;
    e.health.plugin = Health::State::ok;
    const auto ids = [](const QList<OverviewSnapshot::CheckItem>& items) {
        QStringList l;
        for (const auto& i : items)
            l.append(i.id);
        return l;
    };
    FTPServerView lr = listening();
    FTPServerView direct = listening();
    direct.route = FTPRoute::direct;
    // Without a receiver there is no camera item; the direct route needs no Lightroom, so lr goes;
    // the receiver's default route has both.
    EXPECT_EQ(ids(Checklist::make(e, {}, nullptr, std::nullopt, now)), (QStringList{"lr", "auto", "code"}));
    EXPECT_EQ(ids(Checklist::make(e, {}, &direct, std::nullopt, now)), (QStringList{"cam", "auto", "code"}));
    EXPECT_EQ(ids(Checklist::make(e, {}, &lr, std::nullopt, now)), (QStringList{"cam", "lr", "auto", "code"}));
    EngineView noPlugin = e; // a build without the plug-in, none installed
    noPlugin.health.pluginPossible = false;
    EXPECT_EQ(ids(Checklist::make(noPlugin, {}, nullptr, std::nullopt, now)), (QStringList{"auto", "code"}));
    // Without the plug-in, photos an earlier inbox route left in the inbox
    // are an item of the direct route while any are there (or may be: not
    // counted yet), whether the receiver is on or off.
    FTPServerView left = direct;
    left.inboxDir = QStringLiteral("/home/a/Pictures/FTP_IN");
    FTPServerView leftOff = left;
    leftOff.enabled = false;
    left.stats.leftInInbox = leftOff.stats.leftInInbox = 3;
    FTPServerView uncounted = direct;
    uncounted.stats.inboxCounted = false;
    // The final false says that the build carries no plug-in; without it, make takes the plug-in
    // as carried, as the last check of this group relies on.
    const auto noPluginList = [&](const FTPServerView& f) {
        return Checklist::make(noPlugin, {}, &f, std::nullopt, now, false);
    };
    EXPECT_EQ(ids(noPluginList(direct)), (QStringList{"cam", "auto", "code"}));
    EXPECT_EQ(ids(noPluginList(left)), (QStringList{"cam", "inbox", "auto", "code"}));
    EXPECT_EQ(ids(noPluginList(leftOff)), (QStringList{"inbox", "auto", "code"}));
    EXPECT_EQ(ids(noPluginList(uncounted)), (QStringList{"cam", "inbox", "auto", "code"}));
    EXPECT_EQ(noPluginList(left)[1], (OverviewSnapshot::CheckItem{QStringLiteral("inbox"), QStringLiteral("ไม่มีรูปค้างในโฟลเดอร์รับรูป"),
                                                                 QStringLiteral("รูปค้าง 3 รูปใน FTP_IN · ดูหน้า โหมด FTP"), false}));
    EXPECT_EQ(noPluginList(uncounted)[1].detail, QStringLiteral("กำลังตรวจโฟลเดอร์รับรูป…"));
    EXPECT_FALSE(noPluginList(uncounted)[1].ok);
    EXPECT_EQ(ids(Checklist::make(e, {}, &left, std::nullopt, now)), (QStringList{"cam", "auto", "code"}))
        << "a build that carries the plug-in leaves them to Lightroom";

    lr.stats.lastReceived = now.addSecs(-599);
    EXPECT_TRUE(Checklist::make(e, {}, &lr, std::nullopt, now)[0].ok);
    lr.stats.lastReceived = now.addSecs(-600);
    EXPECT_FALSE(Checklist::make(e, {}, &lr, std::nullopt, now)[0].ok);

    const auto noRuntime = Checklist::make(e, {}, nullptr, std::nullopt, now);
    EXPECT_TRUE(noRuntime[0].ok);
    EXPECT_EQ(noRuntime[2].detail, QStringLiteral("ยังไม่ได้ใส่รหัสเชิญจากแอดมิน"));
    // The health still says ok here; the active alert outranks it and changes the text to what the
    // user must do.
    const auto silent = Checklist::make(e, {AlertKind::pluginSilent}, nullptr, std::nullopt, now);
    EXPECT_EQ(silent[0].detail, QStringLiteral("เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel"));
    EXPECT_FALSE(silent[0].ok);

    StudioInfo studio;
    studio.name = QStringLiteral("X");
    studio.status = StudioStatus::active;
    struct Case {
        std::optional<StudioInfo> studio;
        UploaderState state;
        QString detail;
        bool ok;
    };
    StudioInfo limited = studio;
    limited.device = StudioDevice{false, QStringLiteral("limit"), 2, 2};
    StudioInfo paused = studio;
    paused.status = StudioStatus::paused;
    StudioInfo closing = studio;
    closing.status = StudioStatus::closing;
    // A missing key comes first, even with an active studio at hand. Closing stays ok and paused
    // does not; a device over the limit fails although the studio is active. With no studio known
    // yet the line says that the key is being checked.
    const std::vector<Case> lines{
        {studio, UploaderState::noKey, "ยังไม่ได้ใส่รหัสเชิญจากแอดมิน", false},
        {studio, UploaderState::running, "สตูดิโอ X · ใช้งาน", true},
        {closing, UploaderState::idle, "สตูดิโอ X · กำลังปิดใช้งาน (สร้างงานใหม่ไม่ได้)", true},
        {paused, UploaderState::idle, "สตูดิโอพักอยู่ — ติดต่อแอดมิน", false},
        {limited, UploaderState::idle, "รหัสนี้ใช้ครบจำนวนเครื่องแล้ว — ให้แอดมินเพิกถอนเครื่องเก่าก่อน", false},
        {std::nullopt, UploaderState::idle, "กำลังตรวจรหัส…", false},
    };
    for (const Case& c : lines)
        EXPECT_EQ(Checklist::codeLine(c.studio, c.state), std::pair(c.detail, c.ok)) << c.detail.toStdString();
}

// The whole snapshot from hand-made inputs.
class OverviewAdapterTest : public ::testing::Test {
protected:
    // The clocks return the fixed now and the other callbacks empty results. The members are
    // initialised in the order declared below, which matters: the settings need home's path and
    // the book needs the settings.
    OverviewAdapterTest()
        : settings(home.path() + QStringLiteral("/s.json"))
        , book(settings, now)
        , model([] { return now; }, [](const QStringList&) { return std::nullopt; }, [](const QStringList&, int) { return QImage(); })
        , thumbs([] { return now; }, [](const QStringList&, int) { return QImage(); })
    {
        in.now = now;
        in.engine.running = true;
        in.engine.webURL = QStringLiteral("https://gallery.example.org");
    }
    // Builds a new snapshot from the inputs as they stand, while model, thumbs and book live on
    // between the calls.
    OverviewSnapshot make() { return OverviewAdapter::make(in, model, thumbs, book); }

    testsupport::TempHome home;
    SettingsStore settings;
    FTPCameraBook book;
    OverviewModel model;
    ThumbStore thumbs;
    OverviewInputs in;
};

TEST_F(OverviewAdapterTest, WithoutRuntimeOrEvents)
{
    const OverviewSnapshot s = make();
    EXPECT_TRUE(s.banners.isEmpty());
    EXPECT_FALSE(s.onboarding);
    EXPECT_FALSE(s.studioName);
    EXPECT_FALSE(s.studioUsage);
    EXPECT_EQ(s.checklist.last().detail, QStringLiteral("ยังไม่ได้ใส่รหัสเชิญจากแอดมิน"));
    EXPECT_EQ(s.emptyTitle, QStringLiteral("กำลังโหลดงานจากเว็บ…"));
    EXPECT_FALSE(s.camera);
    EXPECT_FALSE(s.trashDirectJob);
    EXPECT_EQ(s.hourly.size(), 24u);
    EXPECT_EQ(s.hour, 14);
    // The year is that of the Buddhist calendar: 2026 + 543 = 2569.
    EXPECT_EQ(s.dateLine, QStringLiteral("วันเสาร์ 2 พฤษภาคม 2569"));

    in.events.metasLoaded = true;
    // A loaded list wins over a failed reload: the text is that there are no events, and the
    // failure is told once nothing is loaded.
    in.events.metasFailed = true;
    EXPECT_EQ(make().emptyTitle, QStringLiteral("ยังไม่มีงาน"));
    EXPECT_TRUE(make().emptyCanOpenWeb);
    in.events.metasLoaded = false;
    EXPECT_EQ(make().emptyTitle, QStringLiteral("โหลดรายการงานจากเว็บไม่ได้"));
}

TEST_F(OverviewAdapterTest, RuntimeStudioAndOnboarding)
{
    OverviewRuntime rt;
    StudioInfo studio;
    studio.name = QStringLiteral("Studio");
    studio.usageBytes = 500;
    studio.limits.maxBytes = 1000;
    studio.limits.maxJobs = 60;
    studio.jobsActive = 3;
    rt.studio = studio;
    // With all four steps done the progress is left out of the snapshot; clearing foldersReady
    // below brings it back.
    rt.onboarding = OnboardingProgress{true, true, true, true};
    StudioBannerItem paused = StudioBannerItem::make(StudioBannerKind::of(StudioBannerKind::Case::paused), std::nullopt);
    paused.title = AlertKinds::title(AlertKind::studio);
    rt.banners = {paused};
    in.runtime = rt;
    OverviewSnapshot s = make();
    EXPECT_FALSE(s.onboarding);
    EXPECT_EQ(s.studioName, QStringLiteral("Studio"));
    EXPECT_EQ(s.studioUsage, (StudioUsage{500, 1000, 3, 60, false}));
    in.engine.storageBytes = 700; // an older copy of the storage figure: the record is the one source
    in.runtime->onboarding->foldersReady = false;
    in.alerts = {AlertKind::studio};
    s = make();
    EXPECT_EQ(s.studioUsage->used, 500);
    EXPECT_EQ(s.onboarding, (OnboardingProgress{true, true, false, true}));
    // The banner reaches the page whole, with the buttons it offers.
    EXPECT_EQ(s.statusBanner(), paused);
    EXPECT_FALSE(s.statusBanner()->actions.isEmpty());
    // The banner is still in the runtime, but without the alert the status does not show it.
    in.alerts.clear();
    EXPECT_FALSE(make().statusBanner()); // an ok status has no banner
}

TEST_F(OverviewAdapterTest, HeroRecentPhotosAndCameras)
{
    EventMeta current;
    current.code = QStringLiteral("abc123");
    current.folder = QStringLiteral("job");
    in.events.current = current;
    OverviewSnapshot s = make();
    ASSERT_TRUE(s.hero);
    // Made of the web address, /e/ and the event's code; without a usable code, as with NO below,
    // the address and QR code are empty while the hero stays.
    EXPECT_EQ(s.hero->guestURL, QStringLiteral("https://gallery.example.org/e/abc123?openExternalBrowser=1"));
    EXPECT_FALSE(s.hero->qr.isNull());
    // Unset rather than 0, since neither the studio's counters nor a runtime has given a count.
    EXPECT_FALSE(s.hero->photos);
    EXPECT_FALSE(s.eventPhotos);

    EventStats stats;
    stats.photos = 124;
    stats.views = 38;
    in.events.stats.insert(current.code, stats);
    in.engine.health.net = Health::State::ok;
    s = make();
    EXPECT_EQ(s.eventPhotos, 124);
    EXPECT_EQ(s.route.last().detail, QStringLiteral("38 คนเข้าดู"));

    in.events.current->code = QStringLiteral("NO");
    s = make();
    ASSERT_TRUE(s.hero);
    EXPECT_TRUE(s.hero->guestURL.isEmpty());
    EXPECT_TRUE(s.hero->qr.isNull());

    // The third stamp is cut short. It cannot be read as a time, so ago is empty, but its text is
    // still shown: 13 from the place of the hours, and the last eight characters, 05/02 13, as the
    // full time.
    in.engine.recentUploads = {sent("job", "c.jpg", now), sent("job", "b.jpg", now.addSecs(-60)),
                               {QStringLiteral("job"), QStringLiteral("a.jpg"), QStringLiteral("2026/05/02 13")}};
    s = make();
    ASSERT_EQ(s.recent.size(), 3);
    EXPECT_EQ(s.recent[0].time, QStringLiteral("14:00"));
    EXPECT_EQ(s.recent[0].fullTime, QStringLiteral("14:00:00"));
    EXPECT_EQ(s.recent[0].ago, QStringLiteral("เมื่อครู่"));
    EXPECT_EQ(s.recent[2].ago, QString());
    EXPECT_EQ(s.recent[2].time, QStringLiteral("13"));
    EXPECT_EQ(s.recent[2].fullTime, QStringLiteral("05/02 13"));
}

// The count shown was once the larger of the studio's count and every photo
// this computer ever sent to the event, so photos deleted in the gallery
// stayed counted for good. It is the studio's count as last read plus the
// photos this computer sent after that read. Here every photo sent was sent
// by this run of the uploader.
TEST_F(OverviewAdapterTest, TheEventsPhotoCountIsTheStudiosCountPlusWhatThisComputerSentSinceTheRead)
{
    EventMeta current;
    current.code = QStringLiteral("abc123");
    current.folder = QStringLiteral("job");
    in.events.current = current;
    const struct {
        const char* what;
        std::optional<qint64> web;      // the studio's count as last read
        int logged;                     // photos of the event in the upload log's recent list (at most 12)
        QMap<QString, int> atRead;      // the uploader's count per event when the studio's count was read (addedAtRead)
        QMap<QString, int> sentPhotos;  // the uploader's count per event now (sentPhotos and addedPhotos)
        std::optional<qint64> shown;
    } cases[] = {
        {"the web's count trails the uploads", 12, 12, {{"abc123", 12}}, {{"abc123", 20}}, 20},
        {"the web holds more (another computer's photos)", 25, 12, {{"abc123", 20}}, {{"abc123", 20}}, 25},
        {"the web's count is not read yet", std::nullopt, 3, {}, {{"abc123", 3}}, 3},
        {"nothing sent to this event", 5, 0, {{"other1", 9}}, {{"other1", 9}}, 5},
        {"nothing known", std::nullopt, 0, {}, {}, std::nullopt},
        {"one of three photos sent was deleted in the gallery", 2, 3, {{"abc123", 3}}, {{"abc123", 3}}, 2},
    };
    int read = 0;
    // The count shown is the web's count plus the uploader's count now, less its count at the
    // read. First row: 12 + (20 - 12) = 20. Last row: 2 + (3 - 3) = 2, so the deleted photo stays
    // out. Without a web count the uploader's own count is shown, 3 in the third row, and with
    // neither there is none.
    for (const auto& c : cases) {
        in.events.stats.clear();
        if (c.web) {
            EventStats stats;
            stats.photos = c.web;
            stats.at = now.addSecs(++read);
            // A code missing from the map gives 0, as in the row where the photos went to another
            // event.
            stats.addedAtRead = c.atRead.value(current.code);
            in.events.stats.insert(current.code, stats);
        }
        in.engine.recentUploads.clear();
        // The list runs newest first, a second apart. It can hold fewer photos than were sent, 12
        // of 20 in the first row, so the count cannot be taken from its length.
        for (int i = 0; i < c.logged; ++i)
            in.engine.recentUploads.append(sent("job", QStringLiteral("IMG_%1.jpg").arg(100 - i), now.addSecs(-i)));
        OverviewRuntime runtime;
        runtime.sentPhotos = c.sentPhotos;
        runtime.addedPhotos = c.sentPhotos;
        in.runtime = runtime;
        const OverviewSnapshot s = make();
        ASSERT_TRUE(s.hero) << c.what;
        EXPECT_EQ(s.hero->photos, c.shown) << c.what;
        EXPECT_EQ(s.eventPhotos, c.shown) << c.what;
    }
}

// One event through reads of the studio's count, uploads and a restart, as
// the event list and the uploader give them: each read of the counters with
// the photos of the uploader's run it holds, the uploader's counts of the
// event's photos (all runs, from its ledger) and of its run's.
TEST_F(OverviewAdapterTest, PhotosDeletedInTheGalleryStayUncountedAcrossReadsAndARestart)
{
    EventMeta current;
    current.code = QStringLiteral("abc123");
    in.events.current = current;
    const struct {
        const char* what;
        bool restart;                // the application starts anew: nothing read, a new run of the uploader
        std::optional<qint64> read;  // a new read of the studio's count
        std::optional<int> sent;     // the uploader's count (none until it reads its ledger)
        int added;                   // of these, the photos its run added
        std::optional<qint64> shown;
    } steps[] = {
        {"gallery 2 after 3 sent (one deleted there)", false, 2, 3, 3, 2},
        {"2 more sent after the read", false, std::nullopt, 5, 5, 4},
        {"an upload pass with nothing new", false, std::nullopt, 5, 5, 4},
        {"a new read of 5", false, 5, 5, 5, 5},
        {"a restart, before the studio's count is read: this computer's photos", true, std::nullopt, 5, 0, 5},
        {"the studio's count read after the restart", false, 5, 5, 0, 5},
        {"a restart whose read comes before the uploader's count", true, 5, std::nullopt, 0, 5},
        {"the uploader's count read back from its ledger", false, std::nullopt, 5, 0, 5},
        {"one more sent", false, std::nullopt, 6, 1, 6},
    };
    int reads = 0;
    // Between reads the stored pair stays: after the read of 2 at added 3, added 5 gives 2 + (5 -
    // 3) = 4. A read of 5 at added 5 sets a new base. After a restart the run's count begins at 0,
    // so the read of 5 at 0 and one more photo give 5 + (1 - 0) = 6; using the count of all runs,
    // 6, would give 11.
    for (const auto& step : steps) {
        // Dropping the counters stands for a new start of the application: until the next read the
        // uploader's count of all runs, 5, is shown.
        if (step.restart)
            in.events.stats.clear();
        if (step.read) {
            EventStats stats;
            stats.photos = step.read;
            stats.at = now.addSecs(++reads);
            // The base is the run's own count at this moment, and not the ledger's. That makes it
            // right even when the ledger is not read yet, as in the seventh step.
            stats.addedAtRead = step.added;
            in.events.stats.insert(current.code, stats);
        }
        OverviewRuntime runtime;
        // No entry at all means that the ledger is not read yet, which is not the same as 0
        // photos.
        if (step.sent)
            runtime.sentPhotos.insert(current.code, *step.sent);
        if (step.added > 0)
            runtime.addedPhotos.insert(current.code, step.added);
        in.runtime = runtime;
        const OverviewSnapshot s = make();
        ASSERT_TRUE(s.hero) << step.what;
        EXPECT_EQ(s.hero->photos, step.shown) << step.what;
    }
}

TEST_F(OverviewAdapterTest, FtpDirectRoute)
{
    FTPServerView f = listening();
    f.route = FTPRoute::direct;
    // The job arrives decomposed, e with a separate accent, and is expected composed in
    // trashDirectJob.
    f.job = QStringLiteral("Cafe\u0301").normalized(QString::NormalizationForm_D);
    in.ftp = f;
    in.engine.pluginMismatch = true;
    // Lies inside in.home, so the path is shown with ~ in place of the home folder.
    in.engine.health.pluginOut = home.path() + QStringLiteral("/Pictures/out");
    in.home = home.path();
    const OverviewSnapshot s = make();
    ASSERT_TRUE(s.camera);
    EXPECT_EQ(s.trashDirectJob, QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(s.checklist.first().id, QStringLiteral("cam"));
    EXPECT_EQ(s.route.first().name, QStringLiteral("กล้อง"));
    EXPECT_EQ(s.pluginMismatchPath, QStringLiteral("~/Pictures/out"));
}

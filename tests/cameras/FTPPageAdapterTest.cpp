/*
 * Covers the step from server state to what the FTP page and the sidebar show. FTPPageInputs
 * gathers the server view, thumbnails, uploads and the current time; FTPPageAdapter::make()
 * combines them with the camera book and the settings into an FTPPageSnapshot. Its helper
 * functions are also called directly, to pin down their limits and precedence. Settings carry
 * state between calls: persistDelivered() stores a flag that steps() reads later. FTPSideStatus
 * has to give the same line from the raw view as from the snapshot.
 */
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPSetupFlags.h"
#include "cameras/FTPSideStatus.h"

#include "QtPrinters.h"
#include "TestSupport.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using Stage = FTPPageSnapshot::Stage;

// One fixed moment serves as "now" for the whole file; ages are counted back from it, so limits
// can be tested to the second.
const QDateTime kNow(QDate(2026, 9, 30), QTime(14, 0));

FTPEvent event(FTPEventKind kind, int secondsAgo, const QString& ip = QStringLiteral("192.168.1.20"),
               const QString& detail = QString())
{
    FTPEvent e;
    e.kind = kind;
    e.time = kNow.addSecs(-secondsAgo);
    e.ip = ip;
    e.detail = detail;
    return e;
}

// A healthy server that no camera has reached yet: switched on, ports open, check page up. Tests
// change single fields from here, so the changed field explains the result.
FTPServerView onServer()
{
    FTPServerView v;
    v.enabled = true;
    v.portState = FTPPortState::ok;
    v.primaryIP = QStringLiteral("192.168.1.40");
    v.listeningPorts = {21, 2121};
    v.username = QStringLiteral("vorbel");
    v.password = QStringLiteral("abcd1234");
    v.checkURL = QStringLiteral("http://192.168.1.40:2122");
    v.checkListening = true;
    return v;
}

FTPThumbCache::Item item(const QString& name, int secondsAgo, const std::optional<QString>& ip = std::nullopt,
                         const std::optional<QString>& serial = std::nullopt)
{
    return {name, kNow.addSecs(-secondsAgo), std::nullopt, ip, serial};
}

class FTPPageAdapterTest : public ::testing::Test {
protected:
    FTPPageInputs inputs(const FTPServerView& ftp = onServer())
    {
        FTPPageInputs in;
        in.ftp = ftp;
        in.now = kNow;
        // Set to running so that the warning about stopped direct sending stays away unless a test
        // asks for it.
        in.sendLoopRunning = true;
        return in;
    }
    FTPPageSnapshot make(const FTPPageInputs& in) { return FTPPageAdapter::make(in, book, settings); }

    // The order is needed: settings takes its path from home, and book is built from settings.
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    FTPCameraBook book{settings, kNow};
};

} // namespace

TEST_F(FTPPageAdapterTest, StageRule)
{
    // The switch is looked at first, then the port, and last the camera. A busy port gives
    // "waiting" even with a camera connected and a photo 10 seconds old. Otherwise a login or a
    // photo less than 600 seconds old means live: 599 passes, 600 does not. A photo dated in the
    // future counts as new, so a clock set back does not end the live stage.
    const struct {
        const char* name;
        bool enabled;
        FTPPortState port;
        bool connected;
        std::optional<int> photoSecondsAgo;
        Stage want;
    } cases[] = {
        {"switch off", false, FTPPortState::ok, true, 10, Stage::off},
        {"starting", true, FTPPortState::starting, false, std::nullopt, Stage::opening},
        {"reopening", true, FTPPortState::reopening, true, std::nullopt, Stage::opening},
        {"off while on", true, FTPPortState::off, false, std::nullopt, Stage::opening},
        {"busy with a camera", true, FTPPortState::busy, true, 10, Stage::waiting},
        {"camera logged in", true, FTPPortState::ok, true, std::nullopt, Stage::live},
        {"photo 599 s ago", true, FTPPortState::ok, false, 599, Stage::live},
        {"photo 600 s ago", true, FTPPortState::ok, false, 600, Stage::waiting},
        {"photo from the future", true, FTPPortState::ok, false, -30, Stage::live},
        {"nothing yet", true, FTPPortState::ok, false, std::nullopt, Stage::waiting},
    };
    for (const auto& c : cases) {
        FTPServerView v = onServer();
        v.enabled = c.enabled;
        v.portState = c.port;
        if (c.connected)
            v.stats.connectedFrom = QStringLiteral("192.168.1.20");
        // An empty value leaves lastReceived unset, which is a different case from an old photo.
        if (c.photoSecondsAgo)
            v.stats.lastReceived = kNow.addSecs(-*c.photoSecondsAgo);
        EXPECT_EQ(FTPPageAdapter::stage(v, kNow), c.want) << c.name;
    }
}

TEST_F(FTPPageAdapterTest, CheckPageReason)
{
    // One view is changed step by step to show which reason wins: switch off, then no network
    // address, then a failed check page, then one still starting. The busy port stays set
    // throughout and never becomes the reason.
    FTPServerView v = onServer();
    v.enabled = false;
    v.portState = FTPPortState::busy;
    EXPECT_EQ(FTPPageAdapter::offReason(v), QStringLiteral("เปิดสวิตช์ รับรูปจากกล้อง ก่อน — หน้าเช็คเปิดพร้อมตู้รับรูป"));
    v.enabled = true;
    v.primaryIP.reset();
    EXPECT_EQ(FTPPageAdapter::offReason(v), QStringLiteral("เครื่องนี้ยังไม่ได้ต่อ Wi-Fi — ต่อวงเดียวกับกล้องก่อน แล้ว QR จะขึ้น"));
    v.primaryIP = QStringLiteral("192.168.1.40");
    v.checkListening = false; // still starting
    EXPECT_EQ(FTPPageAdapter::offReason(v), QStringLiteral("กำลังเตรียมหน้าเช็ค…"));
    // A failure replaces the "preparing" text, although the page is not listening in either case.
    // The message names the port that could not be opened.
    v.checkFailed = true;
    v.checkPort = 12122;
    EXPECT_EQ(FTPPageAdapter::offReason(v), QStringLiteral("เปิดหน้าเช็คที่พอร์ต 12122 ไม่ได้ · ตู้รับรูปยังรับได้ตามปกติ"));
    EXPECT_FALSE(make(inputs(v)).checkReady);
}

TEST_F(FTPPageAdapterTest, LoginProblem)
{
    using K = FTPEventKind;
    // Events are listed newest first, and the first login or failed login found decides; an upload
    // in front is passed over. A failure counts while it is less than 900 seconds old, so 899 is a
    // problem and 900 is not.
    EXPECT_TRUE(FTPPageAdapter::loginProblem({event(K::loginFailed, 60), event(K::login, 600)}, kNow));
    EXPECT_FALSE(FTPPageAdapter::loginProblem({event(K::login, 30), event(K::loginFailed, 60)}, kNow));
    EXPECT_FALSE(FTPPageAdapter::loginProblem({event(K::loginFailed, 900)}, kNow));
    EXPECT_TRUE(FTPPageAdapter::loginProblem({event(K::upload, 5), event(K::loginFailed, 899)}, kNow));
}

TEST_F(FTPPageAdapterTest, ServerFieldsErrorsAndCameraAddress)
{
    FTPServerView v = onServer();
    // Nobody is connected, so the address comes from the events. The phone check and the loopback
    // address are newer but belong to no camera, which leaves the upload.
    v.events = {event(FTPEventKind::phoneCheck, 5, "192.168.1.77"), event(FTPEventKind::connect, 6, "127.0.0.1"),
                event(FTPEventKind::upload, 10, "192.168.1.23")};
    // Both fields hold the same text, so the general error stays empty instead of repeating the
    // port's. The port message is empty too as long as the port is fine.
    v.lastError = v.portError = QStringLiteral("port problem");
    FTPPageSnapshot s = make(inputs(v));
    EXPECT_EQ(s.cameraIP, QStringLiteral("192.168.1.23"));
    EXPECT_EQ(s.errorText, "");
    EXPECT_EQ(s.portMessage, "");
    EXPECT_FALSE(s.portBusy);
    EXPECT_TRUE(s.checkReady);
    // The reason is filled in even while the check page is ready, so it means something only
    // together with checkReady.
    EXPECT_EQ(s.checkOffReason, QStringLiteral("กำลังเตรียมหน้าเช็ค…"));

    v.portState = FTPPortState::busy;
    s = make(inputs(v));
    EXPECT_TRUE(s.portBusy);
    EXPECT_EQ(s.portMessage, "port problem");
    EXPECT_EQ(s.stage, Stage::waiting);

    v.portState = FTPPortState::reopening;
    v.enabled = false;
    // Now that the error differs from the port's text, it is shown. Reopening is reported although
    // the switch is off.
    v.lastError = QStringLiteral("disk full");
    s = make(inputs(v));
    EXPECT_TRUE(s.reopening);
    EXPECT_FALSE(s.portBusy);
    EXPECT_EQ(s.errorText, "disk full");

    v = onServer();
    v.stats.connectedFrom = QStringLiteral("192.168.1.30");
    v.route = FTPRoute::direct;
    FTPPageInputs in = inputs(v);
    // directSendOff needs both the direct route and a stopped send loop. The end of this test
    // keeps the loop stopped, changes the route to Lightroom, and the warning goes.
    in.sendLoopRunning = false;
    in.overviewModel = QStringLiteral("Canon EOS R6");
    in.showPassword = true;
    s = make(in);
    EXPECT_EQ(s.cameraIP, QStringLiteral("192.168.1.30"));
    EXPECT_TRUE(s.directSendOff);
    EXPECT_EQ(s.cameraModel, QStringLiteral("Canon EOS R6"));
    EXPECT_EQ(s.shownPassword(), "abcd1234");
    EXPECT_FALSE(s.passwordStandIn);
    in.ftp.passwordStandIn = true;
    EXPECT_TRUE(make(in).passwordStandIn);
    // No reason has been set here, so this is the default. The loop below checks that the other
    // two pass through unchanged.
    EXPECT_EQ(make(in).passwordStandInReason, StandInReason::locked);
    for (const StandInReason reason : {StandInReason::unreachable, StandInReason::noAnswer}) {
        in.ftp.passwordStandInReason = reason;
        EXPECT_EQ(make(in).passwordStandInReason, reason);
    }
    // The model read from the thumbnail wins over the one from the overview, which is still set.
    in.thumbModel = QStringLiteral("Nikon Z 6III");
    EXPECT_EQ(make(in).cameraModel, QStringLiteral("Nikon Z 6III"));
    v.route = FTPRoute::lightroom;
    in.ftp = v;
    EXPECT_FALSE(make(in).directSendOff);
}

TEST_F(FTPPageAdapterTest, PhotosFromCacheStatsAndSentThumbnails)
{
    FTPPageInputs in = inputs();
    // With no cached thumbnails, the server's last file becomes a single photo without an image.
    // Its id is the time in milliseconds, an underscore and the name; without a file name there is
    // no photo, even if the time is set.
    in.ftp.stats.lastFile = QStringLiteral("A.JPG");
    in.ftp.stats.lastReceived = kNow.addSecs(-5);
    QList<FTPPageSnapshot::Photo> photos = FTPPageAdapter::photos(in);
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0].id, QString::number(kNow.addSecs(-5).toMSecsSinceEpoch()) + "_A.JPG");
    EXPECT_TRUE(photos[0].image.isNull());
    in.ftp.stats.lastFile.clear();
    EXPECT_TRUE(FTPPageAdapter::photos(in).isEmpty());

    // A cached item without its image borrows the thumbnail of the sent photo.
    QImage sent(4, 3, QImage::Format_RGB32);
    // The two images differ in size so that the checks can tell where a picture came from: 4x3 is
    // the sent photo, 2x2 the cache.
    QImage cached(2, 2, QImage::Format_RGB32);
    in.thumbItems = {item("A.JPG", 1), item("B.JPG", 2)};
    in.thumbItems[1].file = QStringLiteral("/thumbs/b.jpg");
    in.thumbImages.insert("/thumbs/b.jpg", cached);
    // The upload "a.jpg" has to match the camera's "A.JPG", so names are compared without regard
    // to case.
    in.recentUploads = {Upload{"Job", "z.jpg", ""}, Upload{"Job", "a.jpg", ""}};
    in.folders = {"/out"};
    QStringList asked;
    // Records each request. The final check shows that one thumbnail was asked for: B has its own
    // image, and the C photos match no upload.
    in.uploadThumb = [&](const Upload& u, const QStringList& sources) {
        asked << u.name + "@" + sources.join(',');
        return sent;
    };
    // Seven items in total, of which five are returned.
    for (int i = 0; i < 5; ++i)
        in.thumbItems.append(item(QStringLiteral("C%1.JPG").arg(i), 10 + i));
    photos = FTPPageAdapter::photos(in);
    ASSERT_EQ(photos.size(), 5);
    EXPECT_EQ(photos[0].image.size(), QSize(4, 3));
    EXPECT_EQ(photos[1].image.size(), QSize(2, 2));
    EXPECT_TRUE(photos[2].image.isNull());
    EXPECT_EQ(asked, QStringList{"a.jpg@/out"});
}

TEST_F(FTPPageAdapterTest, SeveralCamerasNameThePhotosAndTheSignal)
{
    FTPCameraLedger ledger;
    const QString a = QStringLiteral("192.168.1.20");
    const QString b = QStringLiteral("192.168.1.21");
    ledger.login(a, kNow.addSecs(-300));
    ledger.received(a, 3 * 1024 * 1024, 2, "A1.JPG", kNow.addSecs(-60)); // 1536 KB/s
    ledger.login(b, kNow.addSecs(-200));
    ledger.received(b, 3 * 1024 * 1024, 30, "B1.JPG", kNow.addSecs(-30)); // 102 KB/s: weak
    // The sync comes first so that both addresses have their letters; a then moves to its serial
    // key while b stays known by its address.
    book.sync(ledger.cams, kNow);
    book.noteIdentity(a, QStringLiteral("X"), QStringLiteral("S1"));

    FTPPageInputs in = inputs();
    in.ftp.cameras = ledger.cams;
    in.ftp.events = {event(FTPEventKind::upload, 30, b, "B1.JPG · 3072 KB · 30.0 วิ · 102 KB/วิ")};
    // The first photo finds its camera by address and the second belongs to S1. The third has
    // neither address nor serial, so it stays without a camera.
    in.thumbItems = {item("B1.JPG", 30, b), item("A1.JPG", 60, a, QStringLiteral("S1")), item("Z.JPG", 90)};
    FTPPageSnapshot s = make(in);
    ASSERT_EQ(s.cameras.size(), 2);
    ASSERT_EQ(s.photos.size(), 3);
    EXPECT_EQ(s.photos[0].camera->id, "ip:192.168.1.21");
    EXPECT_EQ(s.photos[1].camera->id, "sn:S1");
    EXPECT_FALSE(s.photos[2].camera);
    EXPECT_EQ(s.cameraKeyByIP.value(a), "sn:S1");
    // Weak fits camera b, which is both the slower one and the latest to send; camera a ran at
    // 1536 KB/s.
    EXPECT_EQ(s.signal, CameraSignal::weak);
    EXPECT_EQ(s.cameraName(b), QStringLiteral("กล้อง B"));

    // One camera: no camera on photos and the server-wide signal.
    in.ftp.cameras.remove(b);
    s = make(in);
    ASSERT_EQ(s.cameras.size(), 1);
    EXPECT_FALSE(s.photos[1].camera);
    EXPECT_EQ(s.signal, CameraSignal::weak); // 102 KB/s from the event list
}

TEST_F(FTPPageAdapterTest, DeliveredAndSteps)
{
    FTPPageInputs in = inputs();
    in.ftp.route = FTPRoute::direct;
    in.ftp.stats.receivedToday = 3;
    in.ftp.stats.pending = 1;
    in.ftp.stats.lastFile = QStringLiteral("DSC_0003.JPG");
    in.recentUploads = {Upload{"Job", "dsc_0003.jpg", ""}};
    // The last file does match an upload here, regardless of case, but a photo still waiting means
    // delivery is not complete.
    EXPECT_FALSE(FTPPageAdapter::deliveredNow(in, settings)); // one still pending
    in.ftp.stats.pending = 0;
    EXPECT_TRUE(FTPPageAdapter::deliveredNow(in, settings));
    // The last file no longer matches, so the cached item has to: OTHER.HEIC and other.jpg agree
    // once case and extension are ignored, as a converted photo changes its extension.
    in.recentUploads = {Upload{"Job", "other.jpg", ""}};
    in.thumbItems = {item("OTHER.HEIC", 5)};
    EXPECT_TRUE(FTPPageAdapter::deliveredNow(in, settings));

    // Fresh installation: the live state alone ticks the steps.
    in.recentUploads.clear();
    QList<FTPPageSnapshot::Step> steps = FTPPageAdapter::steps(in, settings);
    EXPECT_TRUE(steps[0].done);
    EXPECT_FALSE(steps[1].done);
    EXPECT_TRUE(steps[2].done); // photos today
    EXPECT_FALSE(steps[3].done);

    FTPPageAdapter::persistDelivered(in, settings);
    // Nothing is written while delivery has not happened; the flag is set on the first call that
    // finds a delivered photo.
    EXPECT_FALSE(settings.contains(FTPSetupFlags::delivered(FTPRoute::direct)));
    in.recentUploads = {Upload{"Job", "DSC_0003.jpg", ""}};
    FTPPageAdapter::persistDelivered(in, settings);
    // The key is written out instead of taken from FTPSetupFlags. If the stored name changed,
    // existing installations would lose their ticked step, and this line would fail.
    EXPECT_TRUE(settings.boolean("ftpEverDelivered.direct"));

    // The stored flags keep the steps ticked with nothing live.
    FTPPageInputs later = inputs();
    later.ftp.route = FTPRoute::direct;
    settings.setValue(FTPSetupFlags::loggedIn, true);
    steps = FTPPageAdapter::steps(later, settings);
    EXPECT_TRUE(steps[1].done);
    // The photo step has no stored flag behind it here, so it falls open when today's count is
    // zero, until an upload event ticks it again.
    EXPECT_FALSE(steps[2].done);
    EXPECT_TRUE(steps[3].done);
    later.ftp.events = {event(FTPEventKind::upload, 1)};
    EXPECT_TRUE(FTPPageAdapter::steps(later, settings)[2].done);

    // Lightroom: the last photo came by the Lightroom route and left the inbox.
    FTPPageInputs lr = inputs();
    lr.ftp.stats.receivedToday = 1;
    lr.ftp.stats.pending = 1;
    // Lightroom has no upload to compare with. Delivery is concluded from a photo today, this last
    // route and an empty inbox, so the conditions are met one at a time below.
    settings.setValue(FTPSetupFlags::lastRoute, "lightroom");
    FTPPageAdapter::persistDelivered(lr, settings);
    EXPECT_FALSE(settings.contains("ftpEverDelivered.lightroom"));
    lr.ftp.stats.pending = 0;
    // Zero pending proves nothing before the inbox has been counted; taking it at face value would
    // store the flag right after a start.
    lr.ftp.stats.inboxCounted = false; // a start: the inbox is not listed yet
    FTPPageAdapter::persistDelivered(lr, settings);
    EXPECT_FALSE(settings.contains("ftpEverDelivered.lightroom"));
    lr.ftp.stats.inboxCounted = true;
    FTPPageAdapter::persistDelivered(lr, settings);
    EXPECT_TRUE(settings.boolean("ftpEverDelivered.lightroom"));
    const QList<FTPPageSnapshot::Step> lrSteps = FTPPageAdapter::steps(lr, settings);
    // The order of steps depends on the route: here delivery is the third step and the test shot
    // the fourth, while the direct route has the photo third and delivery last.
    EXPECT_EQ(lrSteps[2].topic, "ftplr"); // ticked by the delivered flag
    EXPECT_TRUE(lrSteps[2].done);
    EXPECT_TRUE(lrSteps[3].done); // the test shot: a photo today
}

TEST_F(FTPPageAdapterTest, DeletedFoldersOfTheRoute)
{
    const auto folder = [](const QString& name, int pending, std::optional<int> newestSecondsAgo) {
        TrashedFolder f;
        f.name = name;
        f.pendingNewPhotos = pending;
        if (newestSecondsAgo)
            f.newestPhoto = kNow.addSecs(-*newestSecondsAgo);
        return f;
    };
    // The same name in its decomposed form, with e and a combining accent instead of one é. A file
    // system may hand back either form, so a plain string comparison would miss the folder.
    const QString decomposed = QStringLiteral("งาน").normalized(QString::NormalizationForm_D) + "e\u0301";
    const QList<TrashedFolder> all{folder("Wedding", 0, 60), folder(decomposed, 2, 60), folder("Old", 3, 3 * 3600),
                                   folder("Recent", 1, 600), folder("NoDate", 1, std::nullopt)};
    // The direct route looks for the folder of the current job, so one entry is left, and it is
    // found despite the other spelling.
    const QList<TrashedFolder> direct =
        FTPPageAdapter::trashed(FTPRoute::direct, QStringLiteral("งาน\u00e9"), all, kNow);
    ASSERT_EQ(direct.size(), 1);
    EXPECT_EQ(direct[0].pendingNewPhotos, 2);
    QStringList names;
    // Lightroom gets no job name, so new photos and age decide: Wedding has none pending, Old is
    // three hours old and NoDate has no time to judge by. Ten minutes is recent enough.
    for (const TrashedFolder& f : FTPPageAdapter::trashed(FTPRoute::lightroom, "", all, kNow))
        names << f.name.normalized(QString::NormalizationForm_C);
    EXPECT_EQ(names, (QStringList{QStringLiteral("งาน\u00e9"), "Recent"}));
}

TEST_F(FTPPageAdapterTest, SidebarStatus)
{
    // The FTP page's snapshot of the same server reads the same line.
    const auto side = [this](const FTPServerView& v) {
        const FTPSideStatus::Line line = FTPSideStatus::of(v, kNow, book);
        // Each call also compares the line made from the snapshot, so both ways of computing it
        // are held together for all the states below.
        EXPECT_EQ(FTPSideStatus::of(make(inputs(v))), line) << line.text.toStdString();
        return line;
    };
    FTPServerView v = onServer();
    // A port problem comes before a connected camera, since the user has to act on it.
    v.portState = FTPPortState::busy;
    v.stats.connectedFrom = QStringLiteral("192.168.1.20");
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::orange, QStringLiteral("เปิดพอร์ตไม่ได้")}));

    v = onServer();
    v.portState = FTPPortState::starting;
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::accent, QStringLiteral("กำลังเปิด…")}));

    v = onServer();
    // Port 21 is reported as unusable when another port is open without it. An empty list gives no
    // such warning, just the waiting text.
    v.listeningPorts = {2121};
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::orange, QStringLiteral("พอร์ต 21 ใช้ไม่ได้")}));
    v.listeningPorts = {};
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::accent, QStringLiteral("รอกล้อง")}));
    // A general error changes the colour and keeps the text; a recent failed login then replaces
    // the text too.
    v.lastError = QStringLiteral("x");
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::orange, QStringLiteral("รอกล้อง")}));
    v.events = {event(FTPEventKind::loginFailed, 10)};
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::orange, QStringLiteral("ล็อกอินไม่ผ่าน")}));

    // Live: two live cameras, 37 photos.
    FTPCameraLedger ledger;
    ledger.login("192.168.1.20", kNow.addSecs(-60));
    ledger.login("192.168.1.21", kNow.addSecs(-50));
    v = onServer();
    v.cameras = ledger.cams;
    v.stats.connectedFrom = QStringLiteral("192.168.1.21");
    v.stats.receivedToday = 37;
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::green, FTPSideStatus::multiText(2, 37)}));
    EXPECT_EQ(FTPSideStatus::multiText(2, 37), QStringLiteral("กล้องต่ออยู่ 2 ตัว · 37 รูป"));

    // One live row but nobody logged in per the server's statistics: a
    // photo of the last 2 minutes still counts as connected, as on every page.
    v.cameras.remove("192.168.1.21");
    v.stats.connectedFrom.reset();
    v.stats.receivedToday = 5;
    v.stats.lastReceived = kNow.addSecs(-20);
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::green, QStringLiteral("กล้องต่ออยู่ · 5 รูป")}));
    // Past the two minutes the line turns to quiet, although the ledger still has an open session
    // for this camera. Setting connectedFrom again makes it green with the same old photo.
    v.stats.lastReceived = kNow.addSecs(-180);
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::orange, QStringLiteral("กล้องเงียบ · 5 รูป")}));
    v.stats.connectedFrom = QStringLiteral("192.168.1.20");
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::green, QStringLiteral("กล้องต่ออยู่ · 5 รูป")}));

    v.enabled = false;
    EXPECT_EQ(side(v), (FTPSideStatus::Line{Tint::gray, QStringLiteral("ปิดอยู่")}));
}

TEST(FTPSideStatusTexts, FooterLineAndDotTip)
{
    // Short states get the name of the feature in front, as they would say little alone; a text
    // that already speaks of the camera stands by itself.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("ปิดอยู่"), QStringLiteral("รับรูป FTP · ปิดอยู่")},
        {QStringLiteral("รอกล้อง"), QStringLiteral("รับรูป FTP · รอกล้อง")},
        {QStringLiteral("กล้องเงียบ · 3 รูป"), QStringLiteral("กล้องเงียบ · 3 รูป")},
    };
    for (const auto& [text, line] : cases) {
        const FTPSideStatus::FooterParts parts = FTPSideStatus::footerParts(text);
        // The two parts are joined again before comparing, so the test fixes the full line and not
        // where it is split.
        EXPECT_EQ(parts.rest.isEmpty() ? parts.title : parts.title + ' ' + parts.rest, line);
    }
    EXPECT_EQ(FTPSideStatus::dotTip(QStringLiteral("ปิดอยู่")), QStringLiteral("โหมด FTP: ปิดอยู่"));
}

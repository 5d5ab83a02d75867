/*
 * Checks which banners a set of inputs raises, in what order, with what texts and actions, and how
 * long a dismissal lasts. The board tests start from base(), where nothing is wrong, and change a
 * few inputs; most read the result through items(), which calls BannerBoard::items with a new
 * dismissed set. The dismissal test instead drives a live BannerBoard whose source function
 * returns a local `in`, edited between calls of rebuild(). The StudioBanner tests leave the board
 * out and ask StudioBannerItem and StudioBannerKind directly for texts, keys and links.
 */
#include "tools/BannerBoard.h"

#include "web/PDPA.h"

#include <gtest/gtest.h>

namespace {

using Case = StudioBannerKind::Case;
using Action = BannerAction::Case;

// Fixed, so that the age of a stuck upload is exact to the second: the cases subtract 299 or 300
// seconds from it. At namespace scope it needs no capture in the lambdas of the case table.
const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 0), Qt::LocalTime);

// Sets only the name and the status; tests about terms, devices or versions write those fields
// over the defaults.
StudioInfo studio(StudioStatus status)
{
    StudioInfo s;
    s.name = QStringLiteral("Studio A");
    s.status = status;
    return s;
}

// The studio stays unset, so a case must assign in.studio before it writes through in.studio->.
// The address has a path, /app, which a link starting with a slash has to replace.
BannerInputs base()
{
    BannerInputs in;
    in.now = now;
    in.base = QUrl(QStringLiteral("https://gallery.example/app"));
    return in;
}

// Keeps the order of the list, so comparing the ids checks the order of the banners as well as
// their presence.
QStringList ids(const QList<StudioBannerItem>& items)
{
    QStringList out;
    for (const StudioBannerItem& item : items)
        out << item.id;
    return out;
}

// The dismissed set is new and empty on each call, so no earlier case can hide a banner here.
QList<StudioBannerItem> items(const BannerInputs& in)
{
    QSet<QString> dismissed;
    return BannerBoard::items(in, dismissed);
}

TEST(BannerBoard, WhichBannersAndInWhichOrder)
{
    // `change` is applied to a new base(), and `ids` is the complete expected result in order: an
    // empty list means that no banner may show.
    struct Case2 {
        const char* name;
        std::function<void(BannerInputs&)> change;
        QStringList ids;
    };
    // The limits are inclusive: 299 seconds stuck gives nothing and 300 gives the banner; 9
    // minutes of silence gives nothing and 10 gives it. Being stuck for 900 seconds with no photo
    // pending raises nothing.
    const std::vector<Case2> cases = {
        {"nothing wrong", [](BannerInputs&) {}, {}},
        {"paused twice is one banner",
         [](BannerInputs& in) { in.studio = studio(StudioStatus::paused); in.snapshot.state = UploaderState::paused; }, {"paused"}},
        {"bad before warn",
         [](BannerInputs& in) { in.studio = studio(StudioStatus::closing); in.snapshot.state = UploaderState::blocked; },
         {"blocked", "closing"}},
        {"terms refused while the record needs a newer app",
         [](BannerInputs& in) {
             // The studio's record and the uploader's state both ask for the terms, and one banner
             // must come of it. KindsAndTexts checks that pdpaNeedsUpdate has the key
             // "pdpaRequired" too.
             in.studio = studio(StudioStatus::active);
             in.studio->pdpaRequired = true;
             in.studio->pdpaCurrent = "2099-01";
             in.snapshot.state = UploaderState::termsRequired;
         },
         {"pdpaRequired"}},
        {"network: captive wins over offline",
         [](BannerInputs& in) { in.snapshot.state = UploaderState::offline; in.netIssue = UploaderState::captive; }, {"captive"}},
        {"device refused by the record",
         [](BannerInputs& in) {
             // The uploader only knows that the device was refused; the record gives the reason, a
             // limit of devices, and its banner replaces the general one.
             in.studio = studio(StudioStatus::active);
             in.studio->device = StudioDevice{false, "limit", 2, 2};
             in.snapshot.state = UploaderState::deviceRevoked;
         },
         {"deviceLimit"}},
        {"stuck at 299 s", [](BannerInputs& in) { in.snapshot.stuckSince = now.addSecs(-299); in.snapshot.pending = 3; }, {}},
        {"stuck at 300 s", [](BannerInputs& in) { in.snapshot.stuckSince = now.addSecs(-300); in.snapshot.pending = 3; }, {"stuck"}},
        {"stuck without photos", [](BannerInputs& in) { in.snapshot.stuckSince = now.addSecs(-900); }, {}},
        {"silent 9 minutes", [](BannerInputs& in) { in.pluginSilence = std::pair(9, false); }, {}},
        {"silent 10 minutes", [](BannerInputs& in) { in.pluginSilence = std::pair(10, true); }, {"pluginSilent"}},
        {"warnings keep their raising order",
         [](BannerInputs& in) {
             // The fields are set in a different order from the expected ids: otherInstance is set
             // last and comes out first. The order is therefore the board's own.
             in.generation = WebGeneration::old;
             in.snapshot.quotaJobs = true;
             in.pluginRestartNeeded = true;
             in.otherInstance = true;
         },
         {"otherInstance", "webNotReady", "quotaJobs", "pluginJustUpdated"}},
    };
    for (const Case2& c : cases) {
        // All cases fail at the same line, so the name in the trace tells which one it was.
        SCOPED_TRACE(c.name);
        BannerInputs in = base();
        c.change(in);
        EXPECT_EQ(ids(items(in)), c.ids);
    }
}

TEST(BannerBoard, DetailsFollowTheReportState)
{
    BannerInputs in = base();
    // 600 seconds before `now` becomes the "10" minutes of the title, and `pending` its 4 photos.
    in.snapshot.stuckSince = now.addSecs(-600);
    in.snapshot.pending = 4;
    in.snapshot.lastError = QStringLiteral("เว็บขัดข้อง");
    in.report = ReportSendState::failed(QStringLiteral("ส่งรายงานไม่สำเร็จ — x"));
    // value(0) gives a default item when the list is empty, so a missing banner fails the
    // comparisons below instead of reading past the end.
    StudioBannerItem stuck = items(in).value(0);
    EXPECT_EQ(stuck.title, QStringLiteral("ส่งรูปไม่ได้มา 10 นาที (รอส่ง 4 รูป)"));
    // Three parts joined by " · ": the last error, the advice to send a report, and the outcome of
    // the report that failed.
    EXPECT_EQ(stuck.detail, QStringLiteral("เว็บขัดข้อง · กด ส่งรายงานให้แอดมิน ถ้ายังไม่หาย · ส่งรายงานไม่สำเร็จ — x"));
    EXPECT_EQ(stuck.actions, (QList<BannerAction>{BannerAction::of(Action::sendReport), BannerAction::of(Action::copyReport),
                                                  BannerAction::of(Action::showPreflight)}));

    // An empty detail gets no leading separator.
    in = base();
    // A blocked studio's banner has no detail of its own, so the report's state is the whole text.
    in.studio = studio(StudioStatus::blocked);
    in.report = ReportSendState::sending();
    EXPECT_EQ(items(in).value(0).detail, QStringLiteral("กำลังส่งรายงาน…"));
    // The 30 seconds are dropped, not rounded up: 09:07:30 reads 09:07.
    in.report = ReportSendState::sent(QDateTime(QDate(2026, 3, 4), QTime(9, 7, 30), Qt::LocalTime));
    EXPECT_EQ(items(in).value(0).detail, QStringLiteral("ส่งรายงานให้แอดมินแล้ว 09:07"));
}

TEST(BannerBoard, DownloadLinksAreCompletedWithTheWebAddress)
{
    BannerInputs in = base();
    in.studio = studio(StudioStatus::active);
    in.studio->appState = VersionState::older;
    in.studio->pluginState = VersionState::older;
    // The last group of the version is shown as a time: 1.5.0.0930 becomes "1.5.0 (09:30)".
    in.studio->versions.latestApp = QStringLiteral("1.5.0.0930");
    in.studio->versions.downloadUrl = QStringLiteral("/download");
    const QList<StudioBannerItem> list = items(in);
    // ASSERT, not EXPECT: the lines below index the list and must not run if it is shorter.
    ASSERT_EQ(ids(list), (QStringList{"appOlder", "pluginOlder"}));
    const QUrl expected(QStringLiteral("https://gallery.example/download"));
    EXPECT_EQ(list[0].title, QStringLiteral("มีเวอร์ชันใหม่ 1.5.0 (09:30)"));
    EXPECT_EQ(list[0].actions, QList<BannerAction>{BannerAction::openDownload(expected)});
    EXPECT_EQ(list[1].actions, QList<BannerAction>{BannerAction::openDownload(expected)});
}

// A build without the plug-in offers no plug-in update and sends the user to
// the camera or the editing program instead; a build that carries it keeps
// its texts.
TEST(BannerBoard, BuildWithoutThePluginNamesNoPlugin)
{
    const QString carriedTooLarge = QStringLiteral("ปลั๊กอิน → ปิด \"ต้นฉบับ ไม่ย่อ\" ใช้ขนาด 2048 · ไฟล์ a.jpg");
    const QString carriedClash =
        QStringLiteral("ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง (เช่นใส่ตัวอักษรกล้อง) · กด ส่งรายงานให้แอดมิน");
    // Both rows get the same inputs apart from `carried`, so each difference in ids and details
    // comes from that flag.
    const struct {
        const char* name;
        bool carried;
        QStringList ids;
        QStringList details;
    } cases[] = {
        {"carried", true, {"nameClash", "tooLarge", "pluginOlder"}, {carriedClash, carriedTooLarge, QStringLiteral("อัปเดตแอพ แล้วแอพจะติดตั้งปลั๊กอินให้เอง")}},
        {"not carried",
         false,
         {"nameClash", "tooLarge"},
         {QStringLiteral("ตั้งชื่อไฟล์ในกล้องหรือตอน export ให้ต่างกันต่อเครื่อง (เช่นใส่ตัวอักษรกล้อง) · กด ส่งรายงานให้แอดมิน"),
          QStringLiteral("ย่อรูปตอน export จากโปรแกรมแต่งรูป (ด้านยาว 2048) · ไฟล์ a.jpg")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerInputs in = base();
        in.pluginCarried = c.carried;
        in.studio = studio(StudioStatus::active);
        // Set in both rows: without the plug-in, even a plug-in reported as older must raise no
        // banner.
        in.studio->pluginState = VersionState::older;
        in.snapshot.tooLarge = TooLargeFile{QStringLiteral("a.jpg"), 30};
        in.snapshot.nameClash = QStringLiteral("a.jpg");
        const QList<StudioBannerItem> list = items(in);
        EXPECT_EQ(ids(list), c.ids);
        QStringList details;
        for (const StudioBannerItem& item : list) {
            details << item.detail;
            // The table lists only details, so this also searches the titles for the word
            // "plug-in".
            if (!c.carried)
                EXPECT_FALSE((item.title + item.detail).contains(QStringLiteral("ปลั๊กอิน"))) << item.title.toStdString();
        }
        EXPECT_EQ(details, c.details);
    }
}

TEST(BannerBoard, DismissalLastsWhileTheConditionHolds)
{
    BannerInputs in = base();
    in.snapshot.nameClash = QStringLiteral("IMG_1.jpg");
    int cleared = 0;
    int forgotten = 0;
    int silenced = 0;
    // The lambda holds `in` by reference, so an edit below takes effect at the next rebuild().
    BannerBoard board([&in] { return in; });
    // Connected without a receiver object, the lambdas run inside the emit, so the counters can be
    // read right after each call without an event loop.
    QObject::connect(&board, &BannerBoard::nameClashDismissed, [&cleared] { ++cleared; });
    QObject::connect(&board, &BannerBoard::updateNoticeDismissed, [&forgotten] { ++forgotten; });
    QObject::connect(&board, &BannerBoard::silenceDismissed, [&silenced] { ++silenced; });
    int changes = 0;
    QObject::connect(&board, &BannerBoard::bannersChanged, [&changes] { ++changes; });

    board.rebuild();
    EXPECT_EQ(ids(board.banners()), QStringList{"nameClash"});
    // The banner goes at once, without a rebuild(), and the signal is emitted once. The rebuild()
    // that follows still has the clash in its inputs and must not bring the banner back.
    board.dismiss(StudioBannerKind::nameClash(QStringLiteral("IMG_1.jpg")));
    EXPECT_TRUE(board.banners().isEmpty());
    EXPECT_EQ(cleared, 1);
    board.rebuild();
    EXPECT_TRUE(board.banners().isEmpty());
    // The clash is cleared, then comes back: it shows again.
    in.snapshot.nameClash.reset();
    // This rebuild lets the board see the inputs without a clash; that is the end of the condition
    // the dismissal was tied to.
    board.rebuild();
    in.snapshot.nameClash = QStringLiteral("IMG_2.jpg");
    board.rebuild();
    EXPECT_EQ(ids(board.banners()), QStringList{"nameClash"});

    // A silence banner is governed by the time of its dismissal, not by the set.
    board.dismiss(StudioBannerKind::pluginSilent(12));
    // No silence banner is up at this point; dismissing its kind still emits the signal.
    EXPECT_EQ(silenced, 1);
    in.pluginRestartNeeded = true;
    board.rebuild();
    board.dismiss(StudioBannerKind::of(Case::pluginJustUpdated));
    EXPECT_EQ(forgotten, 1);
    EXPECT_EQ(ids(board.banners()), QStringList{"nameClash"});
    // Compared with its own earlier value, so the test does not depend on how many changes the
    // steps above announced.
    const int before = changes;
    board.rebuild();
    EXPECT_EQ(changes, before); // nothing changed, nothing announced
}

TEST(StudioBanner, KindsAndTexts)
{
    // Different kinds can share one key: a plug-in that is not sending goes under "pluginSilent".
    EXPECT_EQ(StudioBannerKind::pluginNotSending(3).key(), QStringLiteral("pluginSilent"));
    EXPECT_EQ(StudioBannerKind::pdpaNeedsUpdate(std::nullopt).key(), QStringLiteral("pdpaRequired"));
    // With a count of 0 the title leaves the number out and says only that the limit is reached.
    const StudioBannerItem limit0 = StudioBannerItem::make(StudioBannerKind::deviceLimit(0), std::nullopt);
    EXPECT_EQ(limit0.title, QStringLiteral("รหัสนี้ใช้ครบจำนวนเครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"));
    EXPECT_EQ(StudioBannerItem::make(StudioBannerKind::deviceLimit(3), std::nullopt).title,
              QStringLiteral("รหัสนี้ใช้ครบ 3 เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"));
    EXPECT_EQ(StudioBannerItem::make(StudioBannerKind::of(Case::blocked), studio(StudioStatus::blocked)).detail, QString());
    // Without a link there is nothing to open, so the banner has no button.
    EXPECT_TRUE(StudioBannerItem::make(StudioBannerKind::appBelowMin(std::nullopt), std::nullopt).actions.isEmpty());
    EXPECT_EQ(StudioBannerItem::make(StudioBannerKind::tooLarge("a.jpg", 30), std::nullopt).detail,
              QStringLiteral("ปลั๊กอิน → ปิด \"ต้นฉบับ ไม่ย่อ\" ใช้ขนาด 2048 · ไฟล์ a.jpg"));
    EXPECT_EQ(StudioBannerItem::make(StudioBannerKind::of(Case::captive), std::nullopt).title,
              QStringLiteral("ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่"));
}

// The alerts word a stop of the web as its banner does, carrying its link and count.
TEST(StudioBanner, StopsAreWordedAsTheirBanners)
{
    using K = StudioStop::Kind;
    const StudioInfo blocked = studio(StudioStatus::blocked);
    const struct {
        StudioStop stop;
        StudioBannerKind banner;
    } cases[] = {
        {{K::badKey}, StudioBannerKind::of(Case::badKey)},
        {{K::paused}, StudioBannerKind::of(Case::paused)},
        {{K::blocked}, StudioBannerKind::of(Case::blocked)},
        {{K::suspended}, StudioBannerKind::of(Case::suspended)},
        {{K::appBelowMin, QUrl("https://example.com/get")}, StudioBannerKind::appBelowMin(QUrl("https://example.com/get"))},
        {{K::quotaBytes}, StudioBannerKind::of(Case::quotaBytes)},
        {{K::pdpaRequired}, StudioBannerKind::of(Case::pdpaRequired)},
        {{K::quotaJobs}, StudioBannerKind::of(Case::quotaJobs)},
        {{K::deviceLimit, std::nullopt, 3}, StudioBannerKind::deviceLimit(3)},
        {{K::deviceRevoked}, StudioBannerKind::of(Case::deviceRevoked)},
        {{K::otherInstance}, StudioBannerKind::of(Case::otherInstance)},
    };
    for (const auto& c : cases) {
        const StudioBannerItem item = StudioBannerItem::make(c.banner, blocked);
        const StopWords words = StudioBannerItem::stopWords(c.stop, blocked);
        // The expected words are taken from the banner itself, so two empty titles would count as
        // equal; this line rules that out.
        EXPECT_FALSE(words.title.isEmpty()) << item.id.toStdString();
        EXPECT_EQ(words, (StopWords{item.title, item.detail})) << item.id.toStdString();
    }
    // The count comes from the stop, so the words are complete without a studio record.
    EXPECT_EQ(StudioBannerItem::stopWords({K::deviceLimit, std::nullopt, 3}, std::nullopt).title,
              QStringLiteral("รหัสนี้ใช้ครบ 3 เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"));
}

TEST(StudioBanner, DownloadURL)
{
    // The port must survive in a completed link while /app/page is replaced. In this test the name
    // hides the function base().
    const QUrl base(QStringLiteral("https://gallery.example:8443/app/page"));
    // `url` is the expected link, or nullopt where the text must be refused: http and ftp, an
    // empty text, and a path without a base to complete it. Spaces around a link and capitals in
    // its scheme are accepted, and the result has neither.
    const struct {
        QString raw;
        std::optional<QUrl> base;
        std::optional<QString> url;
    } cases[] = {
        {" \tHTTPS://dl.example/App.zip ", std::nullopt, "https://dl.example/App.zip"},
        {"http://dl.example/app.zip", base, std::nullopt},
        {"/download/app.zip", base, "https://gallery.example:8443/download/app.zip"},
        {"/download/app.zip", std::nullopt, std::nullopt},
        {"", base, std::nullopt},
        {"ftp://x/y", base, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> got = StudioBannerItem::downloadURL(c.raw, c.base);
        // Both sides are optional strings, so a link that should be missing and a wrong link fail
        // in the same comparison.
        EXPECT_EQ(got ? std::optional<QString>(got->toString()) : std::nullopt, c.url) << qPrintable(c.raw);
    }
}

} // namespace

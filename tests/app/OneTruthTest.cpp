// One moment of the application, drawn by every page that shows the same
// values: the overview, the sidebar, the FTP page, the settings page's studio
// card and web row, and the report. Each value has one source and must read
// the same wherever it is shown.
#include "TestSupport.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPEventLine.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageState.h"
#include "cameras/FTPSideStatus.h"
#include "core/Fmt.h"
#include "ftp/FTPPassword.h"
#include "platform/SettingsStore.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewModel.h"
#include "status/RouteModel.h"
#include "status/ThumbStore.h"
#include "tools/ReportBuilder.h"
#include "ui/ftppage/FTPAdvanced.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/AttentionStrip.h"
#include "ui/overview/ChecklistButton.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/RouteBand.h"
#include "ui/overview/SystemCard.h"
#include "ui/window/MenuModel.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SideFooter.h"
#include "ui/window/StudioStatusCard.h"
#include "web/StudioNotifications.h"
#include "web/StudioStanding.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QDateTime now(QDate(2026, 12, 17), QTime(14, 0, 0));
constexpr qint64 MiB = 1048576;
constexpr qint64 GiB = 1073741824;

QStringList shownTexts(QWidget* root)
{
    QStringList out;
    for (auto* label : root->findChildren<TextLabel*>())
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            out.append(label->text());
    return out;
}

bool anyContains(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.begin(), texts.end(), [&part](const QString& t) { return t.contains(part); });
}

// A size as a whole figure ("0 MB" in "ใช้ 0 MB", not in "30 MB").
bool showsSize(const QStringList& texts, const QString& size)
{
    const QRegularExpression whole(QStringLiteral("(^|\\s)") + QRegularExpression::escape(size));
    return std::any_of(texts.begin(), texts.end(), [&whole](const QString& t) { return whole.match(t).hasMatch(); });
}

FTPEvent upload(int i, const QDateTime& at)
{
    FTPEvent e;
    e.kind = FTPEventKind::upload;
    e.time = at;
    e.ip = QStringLiteral("192.168.1.31");
    e.detail = QStringLiteral("IMG_000%1.JPG · 2048 KB · 0.1 วิ · 281115 KB/วิ").arg(i);
    return e;
}

// A camera that logs out after each photo sent its fourth photo 30 s ago;
// the studio's storage page was read before these photos (0 bytes) and the
// studio record after them (1.5 MB); the web's photo count of the event is
// still the one read after the first photo.
class OneTruthTest : public ::testing::Test {
protected:
    OneTruthTest()
        : settings(home.path() + QStringLiteral("/s.json"))
        , book(settings, now)
        , standing(settings, notices, [](const QString&) {})
        , model([] { return now; }, [](const QStringList&) { return std::nullopt; },
                [](const QStringList&, int) { return QImage(); })
        , thumbs([] { return now; }, [](const QStringList&, int) { return QImage(); })
    {
        StudioInfo studio;
        studio.id = QStringLiteral("st1");
        studio.name = QStringLiteral("Studio A");
        studio.status = StudioStatus::active;
        studio.limits.maxBytes = 25 * GiB;
        standing.setStorage(0, std::nullopt);
        studio.usageBytes = MiB + MiB / 2;
        standing.setStudio(studio);

        ftp.enabled = true;
        ftp.portState = FTPPortState::ok;
        ftp.listeningPorts = {21, 2121};
        ftp.primaryIP = QStringLiteral("192.168.1.40");
        ftp.stats.lastConnectedAt = now.addSecs(-60);
        ftp.stats.lastReceived = now.addSecs(-30);
        ftp.stats.receivedToday = 4;
        ftp.stats.avgSeconds = 0.1;
        for (int i = 4; i >= 1; --i)
            ftp.events.append(upload(i, now.addSecs(-30 * (5 - i))));

        engine.running = true;
        engine.webURL = QStringLiteral("https://gallery.example.org");
        engine.storageBytes = standing.storageBytes();
        for (int i = 4; i >= 1; --i)
            engine.recentUploads.append({QStringLiteral("Wedding"), QStringLiteral("IMG_000%1.jpg").arg(i),
                                         now.addSecs(-20 * (5 - i)).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});
        engine.uploadedToday = 4;
    }

    OverviewSnapshot overview(bool pluginCarried = true)
    {
        OverviewInputs in;
        in.now = now;
        in.pluginCarried = pluginCarried;
        in.engine = engine;
        in.ftp = ftp;
        in.runtime = OverviewRuntime{{}, std::nullopt, standing.studio(), UploaderState::idle, {}, {}};
        EventMeta meta;
        meta.code = QStringLiteral("ev0001");
        meta.folder = QStringLiteral("Wedding");
        meta.title = QStringLiteral("งานแต่ง");
        meta.date = QStringLiteral("17 December 2026");
        in.events.current = meta;
        in.events.metasLoaded = true;
        // The count was read after the first photo.
        in.events.stats.insert(meta.code, EventStats{1, 10, 2, now.addSecs(-300), 1});
        in.runtime->sentPhotos.insert(meta.code, 4);  // the uploader's count of the four photos sent
        in.runtime->addedPhotos.insert(meta.code, 4); // all four by this run
        return OverviewAdapter::make(in, model, thumbs, book);
    }

    // The FTP page's snapshot of the receiver now.
    FTPPageSnapshot ftpPage(bool pluginCarried)
    {
        FTPPageInputs in;
        in.ftp = ftp;
        in.now = now;
        in.pluginCarried = pluginCarried;
        return FTPPageAdapter::make(in, book, settings);
    }

    // The titles of the tray's menu under the status line `tray`.
    static QStringList menuTitles(const StatusSummary& tray)
    {
        QStringList titles;
        for (const MenuModel::Item& item : MenuModel::items(true, false, std::nullopt, false, tray.page))
            titles << item.title;
        return titles;
    }

    testsupport::TempHome home;
    SettingsStore settings;
    FTPCameraBook book;
    StudioNotifications notices;
    StudioStanding standing;
    OverviewModel model;
    ThumbStore thumbs;
    FTPServerView ftp;
    EngineView engine;
};

// The overview page showing a snapshot; `went` is the page its buttons last
// asked for.
struct OverviewOnScreen {
    std::optional<Tab> went;
    OverviewPage page;

    explicit OverviewOnScreen(const OverviewSnapshot& snap)
        : page(goingTo(went))
    {
        page.resize(1300, 1000);
        page.show(snap);
    }

    static OverviewActions goingTo(std::optional<Tab>& went)
    {
        OverviewActions actions;
        actions.go = [&went](Tab tab) { went = tab; };
        return actions;
    }
};

} // namespace

TEST_F(OneTruthTest, EveryPageShowsTheSameCameraStorageAndPhotos)
{
    const OverviewSnapshot snap = overview();
    OverviewPage page;
    page.resize(1300, 1000);
    page.show(snap);
    const QStringList overviewTexts = shownTexts(&page);

    FTPPageInputs ftpIn;
    ftpIn.ftp = ftp;
    ftpIn.now = now;
    const FTPPageSnapshot ftpPage = FTPPageAdapter::make(ftpIn, book, settings);
    const QString sidebarCamera = FTPSideStatus::of(ftp, now, book).text;

    SideFooter footer;
    footer.show({false, true, 0, standing.storageText().value_or(QString())});
    SettingsPage settingsPage;
    SettingsPageSnapshot settingsSnap = SettingsPageSnapshot::demo(QStringLiteral("studio"));
    settingsSnap.studio = standing.studio();
    settingsSnap.storageText = standing.storageText().value_or(QString());
    settingsPage.show(settingsSnap);
    const QStringList settingsTexts = shownTexts(&settingsPage);

    ReportContext report;
    report.studio = standing.studio();
    report.now = now;
    const QString reportText = ReportBuilder::build(report);

    // The camera: connected on the overview, the sidebar and the FTP page alike.
    ASSERT_TRUE(snap.camera);
    EXPECT_EQ(SystemCard::linkPill(*snap.camera).first, QStringLiteral("เชื่อมต่ออยู่"));
    EXPECT_EQ(FTPPageTexts::livePill(ftpPage).text, QStringLiteral("กล้องเชื่อมต่ออยู่"));
    EXPECT_EQ(sidebarCamera, QStringLiteral("กล้องต่ออยู่ · 4 รูป"));

    // The studio's storage: one number, one format.
    const QString used = Fmt::bytes(MiB + MiB / 2);
    EXPECT_EQ(used, QStringLiteral("2 MB"));
    EXPECT_TRUE(overviewTexts.contains(used)) << overviewTexts.join(" | ").toStdString();
    EXPECT_TRUE(shownTexts(&footer).contains(QStringLiteral("พื้นที่สตูดิโอ 2 MB / 25 GB")));
    EXPECT_TRUE(settingsTexts.contains(QStringLiteral("2 MB / 25 GB"))) << "the web row";
    EXPECT_TRUE(settingsTexts.contains(QStringLiteral("ใช้พื้นที่ 2 MB / 25 GB"))) << "the studio card";
    EXPECT_TRUE(reportText.contains(QStringLiteral("โควตา: ใช้ 2 MB / 25 GB")));
    for (const QString& other : {QStringLiteral("0 MB"), QStringLiteral("1 MB")}) {
        EXPECT_FALSE(showsSize(overviewTexts, other)) << other.toStdString();
        EXPECT_FALSE(showsSize(settingsTexts, other)) << other.toStdString();
        EXPECT_FALSE(showsSize(reportText.split(QLatin1Char('\n')), other)) << other.toStdString();
    }

    // The photos: the strip and its link count the same photos.
    EXPECT_TRUE(overviewTexts.contains(QStringLiteral("4 รูปล่าสุด")));
    EXPECT_TRUE(anyContains(overviewTexts, QStringLiteral("ดูทั้งหมด 4 รูป")) || snap.eventPhotos == 4);
    EXPECT_EQ(snap.hero->photos, 4);

    // The average and the speed: known, so never "no data"; the speed in MB.
    EXPECT_FALSE(overviewTexts.contains(QStringLiteral("ยังไม่มีข้อมูล")));
    EXPECT_TRUE(overviewTexts.contains(QStringLiteral("≈ 274.5 MB/วิ"))) << overviewTexts.join(" | ").toStdString();

    // Dates in Thai with the Buddhist-era year, on the header and the hero card.
    EXPECT_TRUE(overviewTexts.contains(QStringLiteral("วันพฤหัสบดี 17 ธันวาคม 2569")));
    EXPECT_TRUE(overviewTexts.contains(QStringLiteral("17 ธันวาคม 2569")));
    EXPECT_FALSE(anyContains(overviewTexts, QStringLiteral("December")));
}

TEST_F(OneTruthTest, TheRouteClaimsAllIsWellOnlyWhenNothingWarns)
{
    OverviewSnapshot snap = overview();
    snap.status.level = LightLevel::warn; // a warning card above the route
    ASSERT_EQ(snap.issues(), 0);
    EXPECT_FALSE(snap.allClear());
    EXPECT_EQ(RouteBand::pillText(snap.issues(), !snap.allClear()), QString());

    snap.status.level = LightLevel::ok;
    for (RouteNode& n : snap.route)
        n.state = Health::State::ok;
    EXPECT_TRUE(snap.allClear());
    EXPECT_EQ(RouteBand::pillText(snap.issues(), !snap.allClear()), QStringLiteral("ปกติทุกจุด"));
    snap.route[0].state = Health::State::warn; // a weak camera's orange light, its label still fine
    snap.route[0].labelState = Health::State::ok;
    EXPECT_EQ(snap.issues(), 0);
    EXPECT_FALSE(snap.allClear());
}

// Three of the photos received today wait in the inbox, as its listing counts them.
// In a build without the plug-in they wait for the photographer's own
// program: the FTP page, the overview and the tray say how many wait, and
// none says that all is sent or ready. A build that carries the plug-in keeps
// its texts.
TEST_F(OneTruthTest, PhotosWaitingInTheInboxAreCountedAlikeAndNeverAllSent)
{
    ftp.route = FTPRoute::lightroom;
    ftp.inboxDir = home.path() + QStringLiteral("/Pictures/FTP_IN");
    ftp.stats.pending = 3;
    const QStringList allSent{QStringLiteral("ส่งครบ"), QStringLiteral("ปกติทุกจุด"), QStringLiteral("พร้อมใช้งาน"),
                              QStringLiteral("หยิบครบ")};
    const QString three = QStringLiteral("3 รูป");

    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "plug-in carried" : "no plug-in");
        // The plug-in of a carrying build watches and is well.
        engine.health.pluginPossible = carried;
        engine.health.plugin = carried ? Health::State::ok : Health::State::unknown;

        const FTPPageSnapshot page = ftpPage(carried);
        const FTPPageTexts::InboxRoute route = FTPPageTexts::inboxRoute(carried);

        const OverviewSnapshot snap = overview(carried);
        OverviewOnScreen shown(snap);
        QStringList routeLabels;
        for (const RouteNode& n : snap.route)
            routeLabels << n.name + QLatin1Char(' ') + n.label;
        QStringList checks;
        for (const OverviewSnapshot::CheckItem& item : snap.checklist)
            checks << item.title + QLatin1Char(' ') + item.detail;

        const StatusSummary tray = StatusSummary::make(engine, {}, &ftp, {}, carried);
        const QStringList menu = menuTitles(tray);

        const struct {
            const char* where;
            bool counts;           // names the photos waiting
            QStringList texts;     // what the place shows
            QStringList carriedAs; // the same in a build that carries the plug-in
        } places[] = {
            {"the FTP page's note", true, {FTPPageTexts::receivedNote(page)->text}, {QStringLiteral("รอ Lightroom หยิบ 3 รูป")}},
            {"the FTP page's route", false,
             {FTPPageTexts::advancedText(page), route.title, route.detail, route.inboxDetail, route.warnTitle,
              route.warnDetail, route.directDetail, page.steps[2].title, page.steps[2].detail},
             {QStringLiteral("รูปไปทาง: ผ่าน Lightroom · โฟลเดอร์ FTP_IN · รหัสผ่าน"), QStringLiteral("ผ่าน Lightroom"),
              QStringLiteral("Lightroom ดึงเข้าเอง ใส่พรีเซ็ตสี · ชื่องานตั้งใน Lightroom"),
              QStringLiteral("Lightroom Auto Import เฝ้าโฟลเดอร์นี้"), QStringLiteral("Lightroom ต้องเปิดอยู่ + ตั้ง Auto Import"),
              QStringLiteral("ไม่งั้นรูปจะค้างอยู่ในโฟลเดอร์"),
              QStringLiteral("ไม่ต้องเปิด Lightroom · ไม่มีพรีเซ็ต สีตามกล้อง · รูปลง Vorbel_OUT/ชื่องาน"),
              QStringLiteral("ตั้ง Lightroom Auto Import + ปลั๊กอิน Vorbel"),
              QStringLiteral("ทำก่อนถ่ายทดสอบ · ตอนเลือก FTP_IN ต้องว่าง · ปลั๊กอินเฝ้า Tether_IN")}},
            {"the overview's status", true, {snap.status.title}, {QStringLiteral("พร้อมใช้งาน")}},
            {"the overview's route", true,
             routeLabels + QStringList{RouteBand::pillText(snap.issues(), !snap.allClear())},
             {QStringLiteral("กล้อง Wi‑Fi · 4 รูป"), QStringLiteral("Lightroom กำลังเฝ้า"), QStringLiteral("เครื่องนี้ ส่งครบแล้ว"),
              QStringLiteral("คลาวด์ กำลังตรวจ…"), QStringLiteral("แกลเลอรี กำลังตรวจ…"), QStringLiteral("ปกติทุกจุด")}},
            {"the overview's checklist", true, checks.mid(1, 1),
             {QStringLiteral("Lightroom พร้อม ปลั๊กอินติดตั้งแล้ว · กำลังเฝ้าโฟลเดอร์")}},
            {"the tray", true, {tray.title}, {QStringLiteral("พร้อมใช้งาน")}},
        };
        for (const auto& p : places) {
            if (carried) {
                EXPECT_EQ(p.texts, p.carriedAs) << p.where;
                continue;
            }
            EXPECT_EQ(anyContains(p.texts, three), p.counts) << p.where << ": " << p.texts.join(" | ").toStdString();
            for (const QString& text : p.texts) {
                EXPECT_FALSE(text.contains(QStringLiteral("Lightroom"))) << p.where << ": " << text.toStdString();
                for (const QString& claim : allSent)
                    EXPECT_FALSE(text.contains(claim)) << p.where << ": " << text.toStdString();
            }
        }
        const QStringList overviewTexts = shownTexts(&shown.page);
        for (const QString& claim : allSent)
            EXPECT_TRUE(carried || !anyContains(overviewTexts, claim)) << claim.toStdString();

        // The way to the FTP page: the overview's button and the tray's menu.
        OvButton* open = shown.page.attention()->pageButton();
        EXPECT_EQ(open->isVisibleTo(&shown.page), !carried);
        EXPECT_EQ(menu.contains(QStringLiteral("เปิดหน้า โหมด FTP")), !carried);
        if (!carried) {
            open->click();
            EXPECT_EQ(shown.went, Tab::ftp);
            EXPECT_EQ(MenuModel::pageOf(MenuModel::items(true, false, std::nullopt, false, tray.page).first().id), Tab::ftp);
        }
    }
}

// Three photos an earlier inbox route left in the inbox after the switch to
// the direct route. Nothing on this route sends them: in a build without the
// plug-in every place that counts them shows them as needing attention, says
// they are not sent, and leads to them (the overview's button and the tray's
// entry to the FTP page, where the inbox folder opens). A build that carries
// the plug-in leaves them to Lightroom's Auto Import and keeps its texts.
TEST_F(OneTruthTest, PhotosLeftInTheInboxOnTheDirectRouteNeedAttentionAndLeadToTheFolder)
{
    ftp.route = FTPRoute::direct;
    ftp.inboxDir = home.path() + QStringLiteral("/Pictures/FTP_IN");
    ftp.stats.leftInInbox = 3;
    const QString three = QStringLiteral("3 รูป");
    const QStringList untrue{QStringLiteral("ส่งครบ"), QStringLiteral("ปกติทุกจุด"), QStringLiteral("พร้อมใช้งาน"),
                             QStringLiteral("รอ export"), QStringLiteral("รอโปรแกรมแต่งรูป"),
                             QStringLiteral("พร้อมเริ่มงานแล้ว")};

    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "plug-in carried" : "no plug-in");
        engine.health.pluginPossible = carried;

        const FTPPageSnapshot page = ftpPage(carried);
        const std::optional<FTPPageTexts::Note> note = FTPPageTexts::receivedNote(page);
        ASSERT_TRUE(note);

        const OverviewSnapshot snap = overview(carried);
        const RouteNode* mac = nullptr;
        for (const RouteNode& n : snap.route)
            if (n.name == QStringLiteral("เครื่องนี้"))
                mac = &n;
        ASSERT_TRUE(mac);
        const StatusSummary tray = StatusSummary::make(engine, {}, &ftp, {}, carried);
        const int badge = RouteModel::issueCount(engine, {}, &ftp, {}, now, carried);
        ChecklistButton checklist;
        checklist.show(snap.checklist);
        const bool allChecked = std::all_of(snap.checklist.begin(), snap.checklist.end(),
                                            [](const OverviewSnapshot::CheckItem& i) { return i.ok; });

        const struct {
            const char* where;
            QStringList texts;
            bool attention;        // shown in a warning colour
            QStringList carriedAs; // the texts of a build that carries the plug-in
        } places[] = {
            {"the FTP page's note", {note->text}, note->color == Tint::orange, {QStringLiteral("รอ Lightroom หยิบ 3 รูป")}},
            {"the overview's status", {snap.status.title, snap.status.fix}, snap.status.level == LightLevel::warn,
             {QStringLiteral("พร้อมใช้งาน"), QString()}},
            {"the overview's route", {mac->label, RouteBand::pillText(snap.issues(), !snap.allClear())},
             mac->shown() == Health::State::warn, {QStringLiteral("ส่งครบแล้ว"), QStringLiteral("ปกติทุกจุด")}},
            {"the tray", {tray.title, tray.fix}, tray.level == LightLevel::warn, {QStringLiteral("พร้อมใช้งาน"), QString()}},
            {"the checklist", checklist.popoverTexts() << checklist.countText(), !allChecked,
             {QStringLiteral("ก่อนเริ่มงาน"), QStringLiteral("กล้องต่อ Wi‑Fi ถึงเครื่องนี้"),
              QStringLiteral("กล้อง เพิ่งต่อมาไม่เกิน 10 นาที"), QStringLiteral("ส่งอัตโนมัติเปิดอยู่"),
              QStringLiteral("รูปใหม่ส่งขึ้นเว็บเอง"), QStringLiteral("รหัสพร้อม"), QStringLiteral("สตูดิโอ Studio A · ใช้งาน"),
              QStringLiteral("พร้อมเริ่มงานแล้ว"), QStringLiteral("ก่อนเริ่มงาน 3/3")}},
        };
        for (const auto& p : places) {
            if (carried) {
                EXPECT_EQ(p.texts, p.carriedAs) << p.where;
                continue;
            }
            EXPECT_TRUE(p.attention) << p.where;
            EXPECT_TRUE(anyContains(p.texts, three)) << p.where << ": " << p.texts.join(" | ").toStdString();
            for (const QString& claim : untrue)
                EXPECT_FALSE(anyContains(p.texts, claim)) << p.where << ": " << claim.toStdString();
        }
        // Said not to be sent, where there is room to say why.
        EXPECT_EQ(snap.status.fix.contains(QStringLiteral("ไม่ส่ง")), !carried) << snap.status.fix.toStdString();
        EXPECT_EQ(badge, carried ? 0 : 1) << "the sidebar's count of stations that need attention";

        // The way to them: the overview's button and the tray's entry open
        // the FTP page, which shows the inbox folder with its open button.
        OverviewOnScreen shown(snap);
        OvButton* open = shown.page.attention()->pageButton();
        EXPECT_EQ(open->isVisibleTo(&shown.page), !carried);
        EXPECT_EQ(menuTitles(tray).contains(QStringLiteral("เปิดหน้า โหมด FTP")), !carried);
        if (!carried) {
            open->click();
            EXPECT_EQ(shown.went, Tab::ftp);
        }
        FTPPageState state;
        FTPPageActions ftpActions = FTPPageActions::none();
        int revealed = 0;
        ftpActions.revealInbox = [&revealed] { ++revealed; };
        FTPAdvanced advanced(ftpActions, state, home.path());
        advanced.show(page);
        EXPECT_EQ(advanced.inboxSection()->isVisibleTo(&advanced), !carried);
        if (!carried) {
            EXPECT_TRUE(anyContains(shownTexts(&advanced), QStringLiteral("ค้างในโฟลเดอร์นี้ 3 รูป")));
            advanced.inboxReveal()->click();
            EXPECT_EQ(revealed, 1);
        }
    }
}

// Just after a start, or a switch of route, the inbox is not counted yet. In
// a build without the plug-in no place then says anything of the photos in
// it: neither that some wait or are stuck, nor that all is sent, picked up,
// fine or ready. The stations and the checklist say the inbox is being
// checked, and the status line says so in its neutral form. Once the count
// is in (here: none), the same moment says that all is sent again.
TEST_F(OneTruthTest, NothingIsClaimedOfAnInboxNotCountedYet)
{
    ftp.inboxDir = home.path() + QStringLiteral("/Pictures/FTP_IN");
    engine.health.pluginPossible = false;
    const QStringList claims{QStringLiteral("ส่งครบ"), QStringLiteral("ปกติทุกจุด"), QStringLiteral("พร้อมใช้งาน"),
                             QStringLiteral("หยิบครบ"), QStringLiteral("พร้อมเริ่มงานแล้ว"), QStringLiteral("ไม่มีรูปค้าง"),
                             QStringLiteral("รอ export"), QStringLiteral("รูปค้าง"), QStringLiteral("รออยู่ใน"),
                             QStringLiteral("ค้างอยู่ใน"), QStringLiteral("ค้างในโฟลเดอร์")};
    const QString checking = QStringLiteral("กำลังตรวจ…");

    for (const FTPRoute route : {FTPRoute::lightroom, FTPRoute::direct}) {
        SCOPED_TRACE(rawValue(route).toStdString());
        ftp.route = route;
        for (const bool counted : {false, true}) {
            SCOPED_TRACE(counted ? "counted: none" : "not counted yet");
            ftp.stats.inboxCounted = counted;
            const OverviewSnapshot snap = overview(false);
            OverviewOnScreen shown(snap);
            const StatusSummary tray = StatusSummary::make(engine, {}, &ftp, {}, false);
            const std::optional<FTPPageTexts::Note> note = FTPPageTexts::receivedNote(ftpPage(false));
            QStringList stations, checks;
            for (const RouteNode& n : snap.route)
                stations << n.label;
            stations << RouteBand::pillText(snap.issues(), !snap.allClear());
            for (const OverviewSnapshot::CheckItem& item : snap.checklist)
                checks << item.detail;
            checks << ChecklistButton::closing(snap.checklist);
            const struct {
                const char* where;
                QStringList texts;
            } places[] = {
                {"the overview's route", stations},
                {"the overview's status", {snap.status.title, snap.status.fix}},
                {"the tray", {tray.title, tray.fix}},
                {"the checklist", checks},
                {"the FTP page's note", note ? QStringList{note->text, note->more} : QStringList()},
            };
            if (counted) {
                EXPECT_TRUE(stations.contains(QStringLiteral("ส่งครบแล้ว"))) << stations.join(" | ").toStdString();
                EXPECT_EQ(snap.status.title, QStringLiteral("พร้อมใช้งาน"));
                continue;
            }
            for (const auto& p : places)
                for (const QString& claim : claims)
                    EXPECT_FALSE(anyContains(p.texts, claim)) << p.where << ": " << p.texts.join(" | ").toStdString();

            // Each place that would judge the inbox says it is being checked.
            for (const RouteNode& n : snap.route) {
                if (n.name == QStringLiteral("เครื่องนี้") || n.name == QStringLiteral("โปรแกรมแต่งรูป")) {
                    EXPECT_EQ(n.label, checking) << n.name.toStdString();
                    EXPECT_EQ(n.state, Health::State::unknown) << n.name.toStdString();
                }
            }
            EXPECT_EQ(snap.status, StatusSummary::inboxUncounted());
            EXPECT_EQ(tray, StatusSummary::inboxUncounted());
            EXPECT_TRUE(snap.status.calm);
            EXPECT_FALSE(shown.page.attention()->isVisibleTo(&shown.page));
            EXPECT_TRUE(checks.contains(QStringLiteral("กำลังตรวจโฟลเดอร์รับรูป…"))) << checks.join(" | ").toStdString();
        }
    }
}

// Where the cameras' password is kept, and why a stand-in serves, reads the
// same in every place that tells it: the overview's line and its way to the
// FTP page, the tray's header and menu, the FTP page's strip and the text
// beside its password, and a refused login in the activity list. A keyring is
// called locked only when it is locked; one whose service does not run and
// cannot start is out of reach, and one whose service does not answer says
// so. A service without a keyring keeps the password in the application's
// file, and says so. While a stand-in serves, the overview and the tray say
// that cameras cannot log in until the keyring is back.
TEST_F(OneTruthTest, TheKeyringIsCalledLockedOnlyWhenItIsLocked)
{
    ftp.username = QStringLiteral("vorbel");
    ftp.password = QStringLiteral("abcd2345");
    // A build without the plug-in, whose route is well.
    engine.health.pluginPossible = false;
    engine.health.folder = engine.health.net = engine.health.cloud = Health::State::ok;
    const QString ready = QStringLiteral("พร้อมใช้งาน");
    const QString wrongPassword = QStringLiteral("รหัสไม่ถูก — เช็ครหัสในกล้อง");
    const QString notKept = QStringLiteral("รหัสผ่าน FTP ไม่ได้อยู่ในที่เก็บรหัสผ่านของระบบ");
    const QString inFile = QStringLiteral("เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
    const QString lockedTitle = QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าจะปลดล็อกที่เก็บรหัสผ่าน");
    const QString lockedFix = QStringLiteral(
        "ปลดล็อกที่เก็บรหัสผ่าน (ปกติใช้รหัสผ่านเข้าเครื่อง) แล้วรหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง");
    const QString lockedRefusal = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้");
    const QString lockedTile =
        QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ปลดล็อกแล้วรหัสของกล้องจะกลับมาเอง");
    const QString goneTitle = QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าที่เก็บรหัสผ่านจะกลับมาทำงาน");
    const QString goneFix =
        QStringLiteral("ที่เก็บรหัสผ่านกลับมาทำงานเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง");
    const QString goneRefusal = QStringLiteral("ติดต่อที่เก็บรหัสผ่านของเครื่องนี้ไม่ได้ — กล้องจึงยังล็อกอินไม่ได้");
    const QString goneTile = QStringLiteral(
        "ติดต่อที่เก็บรหัสผ่านไม่ได้ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ที่เก็บรหัสผ่านกลับมาแล้วรหัสของกล้องจะกลับมาเอง");
    const QString inFileUnset =
        QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ยังไม่ได้ตั้งค่า — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
    const QString silentNote =
        QStringLiteral("ที่เก็บรหัสผ่านไม่ตอบ — รหัสนี้ใช้ชั่วคราว ที่เก็บรหัสผ่านตอบแล้วรหัสเดิมจะกลับมาเอง");
    const QString silentTitle = QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าที่เก็บรหัสผ่านจะตอบ");
    const QString silentFix =
        QStringLiteral("ที่เก็บรหัสผ่านตอบเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง");
    const QString silentRefusal = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ไม่ตอบ — กล้องจึงยังล็อกอินไม่ได้");
    const QString silentTile = QStringLiteral(
        "ที่เก็บรหัสผ่านไม่ตอบ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ที่เก็บรหัสผ่านตอบแล้วรหัสของกล้องจะกลับมาเอง");
    const struct {
        const char* name;
        bool standIn;
        StandInReason reason;
        QString note; // what the password's keeper says of where it is
        QString title, fix; // the overview's line and the tray's header
        bool toFTPPage;
        QString strip, stripDetail; // the FTP page's strip about the password (none: empty)
        QString tile, refusal;
    } cases[] = {
        {"kept by the keyring", false, {}, {}, ready, {}, false, {}, {}, QStringLiteral("8 ตัว · กดรูปตาเพื่อดู"),
         wrongPassword},
        {"kept in the application's file", false, {}, inFile, notKept, inFile, false, notKept, inFile, inFile,
         wrongPassword},
        {"kept in the application's file, the keyring never made", false, {}, FTPPassword::noCollectionNote, notKept,
         inFileUnset, false, notKept, inFileUnset, inFileUnset, wrongPassword},
        {"keyring locked", true, StandInReason::locked, FTPPassword::standInNote, lockedTitle, lockedFix, true,
         lockedRefusal, lockedFix, lockedTile, lockedRefusal},
        {"keyring out of reach", true, StandInReason::unreachable, FTPPassword::unreachableNote, goneTitle, goneFix,
         true, goneRefusal, goneFix, goneTile, goneRefusal},
        {"keyring does not answer", true, StandInReason::noAnswer, silentNote, silentTitle, silentFix, true,
         silentRefusal, silentFix, silentTile, silentRefusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ftp.passwordStoreError = c.note;
        ftp.passwordStandIn = c.standIn;
        ftp.passwordStandInReason = c.reason;

        const OverviewSnapshot snap = overview(false);
        OverviewOnScreen shown(snap);

        const StatusSummary tray = StatusSummary::make(engine, {}, &ftp, {}, false);
        const QStringList menu = menuTitles(tray);

        FTPPageInputs ftpIn;
        ftpIn.ftp = ftp;
        ftpIn.now = now;
        ftpIn.pluginCarried = false;
        const FTPPageSnapshot page = FTPPageAdapter::make(ftpIn, book, settings);
        QString strip, stripDetail;
        for (const FTPPageTexts::Notice& n : FTPPageTexts::notices(page)) {
            if (n.kind == FTPPageTexts::Notice::Kind::password) {
                strip = n.title;
                stripDetail = n.detail;
            }
        }
        FTPEvent refused;
        refused.kind = FTPEventKind::loginFailed;
        refused.time = now;
        refused.ip = QStringLiteral("192.168.1.31");
        refused.detail = QStringLiteral("ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)");
        refused.standIn = c.standIn;
        refused.standInReason = c.reason;
        const QString refusal = FTPEventLine::of(refused, ftp.username, std::nullopt).title;

        EXPECT_EQ(snap.status.title, c.title) << "the overview's line";
        EXPECT_EQ(snap.status.fix, c.fix) << "the overview's line";
        EXPECT_EQ(tray.title, c.title) << "the tray's header";
        EXPECT_EQ(tray.fix, c.fix) << "the tray's header";
        EXPECT_EQ(strip, c.strip) << "the FTP page's strip";
        EXPECT_EQ(stripDetail, c.stripDetail) << "the FTP page's strip";
        EXPECT_EQ(FTPPageTexts::passwordHint(page), c.tile) << "beside the password";
        EXPECT_EQ(refusal, c.refusal) << "the activity list";

        // The way to the FTP page, which tells more: the overview's button and the tray's first command.
        OvButton* open = shown.page.attention()->pageButton();
        EXPECT_EQ(open->isVisibleTo(&shown.page), c.toFTPPage);
        EXPECT_EQ(menu.value(0) == QStringLiteral("เปิดหน้า โหมด FTP"), c.toFTPPage) << menu.join(" | ").toStdString();
        if (c.toFTPPage) {
            open->click();
            EXPECT_EQ(shown.went, Tab::ftp);
        }

        // Only a locked keyring is called locked.
        const QStringList said{snap.status.title, snap.status.fix, tray.title, tray.fix, strip, stripDetail,
                               FTPPageTexts::passwordHint(page), refusal};
        if (c.note != FTPPassword::standInNote) {
            for (const QString& text : said)
                EXPECT_FALSE(text.contains(QStringLiteral("ล็อกอยู่")) || text.contains(QStringLiteral("ปลดล็อก")))
                    << text.toStdString();
        }
    }
}

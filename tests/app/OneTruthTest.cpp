// One moment of the application, drawn by every page that shows the same
// values: the overview, the sidebar, the FTP page, the settings page's studio
// card and web row, and the report. Each value has one source and must read
// the same wherever it is shown.
#include "TestSupport.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPSideStatus.h"
#include "core/Fmt.h"
#include "platform/SettingsStore.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewModel.h"
#include "status/ThumbStore.h"
#include "tools/ReportBuilder.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/AttentionStrip.h"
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
        in.runtime = OverviewRuntime{{}, std::nullopt, standing.studio(), UploaderState::idle};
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

        FTPPageInputs ftpIn;
        ftpIn.ftp = ftp;
        ftpIn.now = now;
        ftpIn.pluginCarried = carried;
        const FTPPageSnapshot page = FTPPageAdapter::make(ftpIn, book, settings);
        const FTPPageTexts::InboxRoute route = FTPPageTexts::inboxRoute(carried);

        const OverviewSnapshot snap = overview(carried);
        OverviewActions actions;
        std::optional<Tab> went;
        actions.go = [&went](Tab tab) { went = tab; };
        OverviewPage overviewPage(actions);
        overviewPage.resize(1300, 1000);
        overviewPage.show(snap);
        QStringList routeLabels;
        for (const RouteNode& n : snap.route)
            routeLabels << n.name + QLatin1Char(' ') + n.label;
        QStringList checks;
        for (const OverviewSnapshot::CheckItem& item : snap.checklist)
            checks << item.title + QLatin1Char(' ') + item.detail;

        const StatusSummary tray = StatusSummary::make(engine, {}, &ftp, {}, carried);
        QStringList menu;
        for (const MenuModel::Item& item : MenuModel::items(true, false, std::nullopt, false, tray.page))
            menu << item.title;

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
        const QStringList overviewTexts = shownTexts(&overviewPage);
        for (const QString& claim : allSent)
            EXPECT_TRUE(carried || !anyContains(overviewTexts, claim)) << claim.toStdString();

        // The way to the FTP page: the overview's button and the tray's menu.
        OvButton* open = overviewPage.attention()->pageButton();
        EXPECT_EQ(open->isVisibleTo(&overviewPage), !carried);
        EXPECT_EQ(menu.contains(QStringLiteral("เปิดหน้า โหมด FTP")), !carried);
        if (!carried) {
            open->click();
            EXPECT_EQ(went, Tab::ftp);
            EXPECT_EQ(MenuModel::pageOf(MenuModel::items(true, false, std::nullopt, false, tray.page).first().id), Tab::ftp);
        }
    }
}

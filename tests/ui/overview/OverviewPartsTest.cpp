/*
 * Pins the pure calculations behind the overview page's widgets (sizes, wording, thresholds,
 * colours) and, for three widgets built in memory, the state they show. Most tests walk a table of
 * inputs and expected results through static functions, so no window or live data is needed; the
 * rename help, route chain and route step are real objects fed through show() or set() and then
 * read back. Expected texts are the exact Thai strings the user sees, so a wording change has to
 * be made here as well. Rows sit on both sides of a limit where one exists, and the failure
 * message often carries the row's input.
 */
#include "ui/overview/CameraFigures.h"
#include "ui/overview/HeroCard.h"
#include "ui/overview/HeroCover.h"
#include "ui/overview/HourlyChart.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/PhotoMosaic.h"
#include "ui/overview/PhotoTile.h"
#include "ui/overview/QuotaSection.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/Connector.h"
#include "ui/overview/RouteChain.h"
#include "ui/overview/RouteLink.h"
#include "ui/overview/RouteNodeView.h"
#include "ui/overview/RouteStep.h"
#include "ui/overview/StateBadge.h"
#include "ui/overview/SystemCard.h"
#include "ui/overview/TodayCard.h"
#include "ui/kit/TrashRenameHelp.h"
#include "ui/kit/TrashStrip.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

TEST(OverviewGeometry, WidthDecidesTheArrangement)
{
    // Wide layout begins at 1280 for scale 1.0 and leaves 1280 - 80 = 1200 of content; one unit
    // less falls to the narrow layout with 1279 - 48 = 1231. Content is held between 300 and 1500,
    // as the 200 and 2000 rows show. The limit grows with the scale, so the same 1280 is narrow at
    // 1.15. The today column takes 1.2 of 2.2 shares of what remains after 488: (1500 - 488) * 1.2
    // / 2.2 = 552.
    const struct {
        double width, s;
        bool wide;
        double content, today;
    } cases[] = {
        {1280, 1.0, true, 1200, (1200 - 488) * 1.2 / 2.2},
        {1279, 1.0, false, 1231, 0},
        {2000, 1.0, true, 1500, 552},
        {200, 1.0, false, 300, 0},
        {1280, 1.15, false, 1280 - 48 * 1.15, 0},
    };
    for (const auto& c : cases) {
        const OverviewPage::Geometry g = OverviewPage::geometry(c.width, c.s);
        EXPECT_EQ(g.wide, c.wide) << c.width;
        EXPECT_NEAR(g.content, c.content, 0.01) << c.width;
        // Narrow rows carry 0 as a filler, so the today width is compared only where the
        // arrangement is wide.
        if (g.wide)
            EXPECT_NEAR(g.today, c.today, 0.01) << c.width;
    }
}

TEST(OverviewHeroCard, LayoutByWidthAndCoverShape)
{
    using L = HeroCard::Layout;
    // Cover height follows from width and shape: landscape is 16:10 (452 / 1.6 = 282.5), portrait
    // 4:5 (260 / 0.8 = 325), square 1:1. Stacking depends on the card's own width, so 679 stacks
    // even with the wide flag set. A stacked landscape cover fills the inner width, 450 - 2 * 24 =
    // 402, until its height reaches 320, which is why 600 gives 512 by 320 rather than 552 wide. A
    // QR width of 0 means no room for the code.
    const struct {
        double width;
        bool wide;
        const char* ratio;
        L want;
    } cases[] = {
        {1200, true, "landscape", {false, 28, 452, 282.5, 300, false}},
        {800, false, "portrait", {false, 24, 260, 325, 186, true}},
        {760, false, "landscape", {false, 24, 406, 253.75, 0, false}},
        {679, true, "square", {true, 28, 320, 320, 236, false}},
        {600, false, "landscape", {true, 24, 512, 320, 236, false}},
        {450, false, "landscape", {true, 24, 402, 251.25, 0, true}},
        // Letter case counts: "Portrait" is any other shape.
        {800, false, "Portrait", {false, 24, 300, 187.5, 146, true}},
    };
    for (const auto& c : cases) {
        // The scale stays at 1.0 throughout, so the table's numbers can be read as unscaled
        // points.
        const L got = HeroCard::layout(c.width, 1.0, c.wide, QString::fromLatin1(c.ratio));
        EXPECT_EQ(got.stacked, c.want.stacked) << c.width << c.ratio;
        EXPECT_NEAR(got.coverW, c.want.coverW, 0.01) << c.width << c.ratio;
        EXPECT_NEAR(got.coverH, c.want.coverH, 0.01) << c.width << c.ratio;
        EXPECT_NEAR(got.qrW, c.want.qrW, 0.01) << c.width << c.ratio;
        // The compact flag has no meaning without a QR code, so it is skipped when the width is 0,
        // as in the 760 and 450 rows.
        if (got.qrW > 0)
            EXPECT_EQ(got.compactQR, c.want.compactQR) << c.width << c.ratio;
    }
}

TEST(OverviewHeroCard, TitleSplitsAtTheFirstSeparator)
{
    using P = std::pair<QString, QString>;
    // The middle dot outranks the hyphen even when the hyphen comes earlier: "Run - 10K · Finish"
    // splits at the dot. Later dots stay in the second part. A hyphen splits only with spaces
    // around it, so "A-B" stays whole with an empty second part.
    const struct {
        QString title;
        P want;
    } cases[] = {
        {QStringLiteral("งานแต่ง · เช้า · บ่าย"), {QStringLiteral("งานแต่ง"), QStringLiteral("เช้า · บ่าย")}},
        {QStringLiteral("Run - 10K · Finish"), {QStringLiteral("Run - 10K"), QStringLiteral("Finish")}},
        {QStringLiteral("Party - Night"), {QStringLiteral("Party"), QStringLiteral("Night")}},
        {QStringLiteral("A-B"), {QStringLiteral("A-B"), QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeroCard::splitTitle(c.title), c.want) << c.title.toStdString();
}

TEST(OverviewHeroCover, FocalPointPlacesTheOverflow)
{
    // A 2:1 picture in a square frame of 100: scaled to 200 × 100.
    EXPECT_EQ(HeroCover::placed({200, 100}, {100, 100}, 0, 50), QRectF(0, 0, 200, 100));
    // The 100 points of horizontal overflow are shared out by the focal percentage: 50 shifts the
    // picture left by 50. Nothing overflows vertically, so y stays 0 whatever the vertical focus
    // is.
    EXPECT_EQ(HeroCover::placed({200, 100}, {100, 100}, 50, 50), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(HeroCover::placed({200, 100}, {100, 100}, 100, 50), QRectF(-100, 0, 200, 100));
}

TEST(OverviewToday, BusiestHourAndChartHours)
{
    std::array<int, 24> h{};
    // A day with no photos gives a count of 0 at hour 0 rather than the current hour.
    EXPECT_EQ(TodayCard::peak(h, 14), (TodayCard::Peak{0, 0}));
    h[10] = 5;
    h[12] = 5;
    h[15] = 9; // after the current hour: not counted
    // Hours 10 and 12 tie at 5 and the earlier one wins. The result holds the count first, then
    // the hour.
    EXPECT_EQ(TodayCard::peak(h, 14), (TodayCard::Peak{5, 10}));

    std::array<int, 24> none{};
    // The chart starts at 8, or sooner if the current hour or the first hour with photos is
    // earlier. The three cases give 8, then 6 from the clock, then 5 from the data.
    EXPECT_EQ(HourlyChart::firstHour(none, 14), 8);
    EXPECT_EQ(HourlyChart::firstHour(none, 6), 6);
    std::array<int, 24> early{};
    early[5] = 3;
    early[6] = 1;
    EXPECT_EQ(HourlyChart::firstHour(early, 9), 5);

    // Collects the hours that would be labelled, so that spacing can be compared as one list
    // instead of hour by hour.
    const auto labels = [](int first, int now) {
        QList<int> out;
        for (int hour = first; hour < 24; ++hour) {
            if (HourlyChart::showLabel(hour, first, now))
                out.append(hour);
        }
        return out;
    };
    EXPECT_EQ(labels(8, 14), (QList<int>{8, 11, 14, 17, 20, 23}));
    // Labels fall on every third hour counted back from 23, and the current hour is labelled as
    // well. Hour 8 would be on that grid, but it gives way because it sits right beside the
    // current hour 9.
    EXPECT_EQ(labels(5, 9), (QList<int>{5, 9, 11, 14, 17, 20, 23}));
    // The current hour's bar fills the plot less 2 points.
    EXPECT_DOUBLE_EQ(HourlyChart::barHeight(9, 9, 150, 1.0), 148);
    // An empty hour still gets a stub of 3 points, so it stays visible on the axis.
    EXPECT_DOUBLE_EQ(HourlyChart::barHeight(0, 9, 150, 1.0), 3);
}

TEST(OverviewQuota, SectionsByUsage)
{
    using K = QuotaSection::Kind;
    // Sizes labelled GB are counted in units of 1024 cubed, so 0.5 of this constant reads as 512
    // MB.
    constexpr double GiB = 1073741824.0;
    // The usage fields run: bytes used, byte limit, jobs open, job limit, unlimited flag. No usage
    // yet means the "checking" line with no pill and no bar. A limit of 0 also drops the bar but
    // keeps the normal pill, while the flag changes the pill and overrides any limits given. Jobs
    // turn "nearly full" at 8 of 10; 12 of 10 is clamped to a full bar and 0 left. Storage is
    // "nearly full" at 94% and "full" from 95%, and 12.5% is rounded up to 13%.
    const struct {
        K kind;
        std::optional<StudioUsage> usage;
        QString pill;
        QString unit;
        std::optional<double> bar;
        QString line1;
    } cases[] = {
        {K::jobs, std::nullopt, QString(), QStringLiteral("งาน"), std::nullopt, QStringLiteral("กำลังตรวจ…")},
        {K::jobs, StudioUsage{0, 0, 7, 10, false}, QStringLiteral("ปกติ"), QStringLiteral("/ 10 งาน"), 0.7, QStringLiteral("เปิดได้อีก 3 งาน")},
        {K::jobs, StudioUsage{0, 0, 8, 10, false}, QStringLiteral("ใกล้เต็ม"), QStringLiteral("/ 10 งาน"), 0.8, QStringLiteral("เปิดได้อีก 2 งาน")},
        {K::jobs, StudioUsage{0, 0, 12, 10, false}, QStringLiteral("เต็มโควตา"), QStringLiteral("/ 10 งาน"), 1.0, QStringLiteral("เปิดได้อีก 0 งาน")},
        {K::jobs, StudioUsage{0, 0, 4, 0, false}, QStringLiteral("ปกติ"), QStringLiteral("งาน"), std::nullopt, QStringLiteral("ไม่จำกัดจำนวนงาน")},
        {K::jobs, StudioUsage{0, 50, 4, 10, true}, QStringLiteral("ไม่จำกัด"), QStringLiteral("งาน"), std::nullopt, QStringLiteral("ไม่จำกัดจำนวนงาน")},
        {K::storage, StudioUsage{1 * GiB, 3 * GiB, 0, 0, false}, QStringLiteral("ปกติ"), QStringLiteral("/ 3.0 GB"), 1.0 / 3,
         QStringLiteral("เหลือ 2.0 GB · ใช้ไป 33%")},
        {K::storage, StudioUsage{0.94 * 10 * GiB, 10 * GiB, 0, 0, false}, QStringLiteral("ใกล้เต็ม"), QStringLiteral("/ 10 GB"), 0.94,
         QStringLiteral("เหลือ 614 MB · ใช้ไป 94%")},
        {K::storage, StudioUsage{0.95 * 10 * GiB, 10 * GiB, 0, 0, false}, QStringLiteral("เต็ม"), QStringLiteral("/ 10 GB"), 0.95,
         QStringLiteral("เหลือ 512 MB · ใช้ไป 95%")},
        {K::storage, StudioUsage{0.125 * 8 * GiB, 8 * GiB, 0, 0, false}, QStringLiteral("ปกติ"), QStringLiteral("/ 8.0 GB"), 0.125,
         QStringLiteral("เหลือ 7.0 GB · ใช้ไป 13%")},
        {K::storage, StudioUsage{GiB, 0, 0, 0, false}, QStringLiteral("ปกติ"), QString(), std::nullopt, QStringLiteral("ไม่จำกัดพื้นที่")},
    };
    for (const auto& c : cases) {
        const QuotaSection::Look l = QuotaSection::look(c.kind, c.usage);
        EXPECT_EQ(l.pill, c.pill) << c.line1.toStdString();
        EXPECT_EQ(l.unit, c.unit) << c.line1.toStdString();
        EXPECT_EQ(l.bar.has_value(), c.bar.has_value()) << c.line1.toStdString();
        // EXPECT_EQ does not stop the test, so both optionals are checked again before they are
        // dereferenced.
        if (l.bar && c.bar)
            EXPECT_NEAR(*l.bar, *c.bar, 1e-9);
        EXPECT_EQ(l.line1, c.line1);
    }
    // One decimal is shown below 10 GB and none from there on, which also explains "8.0 GB" and
    // "10 GB" in the table. A negative size is shown as zero.
    EXPECT_EQ(QuotaSection::quotaBytes(qint64(2.5 * GiB)), QStringLiteral("2.5 GB"));
    EXPECT_EQ(QuotaSection::quotaBytes(qint64(25 * GiB)), QStringLiteral("25 GB"));
    EXPECT_EQ(QuotaSection::quotaBytes(-5), QStringLiteral("0 MB"));
}

TEST(OverviewCameraFigures, AverageAndWeakNames)
{
    EXPECT_EQ(CameraFigures::average(std::nullopt), QStringLiteral("—"));
    // The number of decimals is chosen from the value before rounding: 9.96 is below 10, so it
    // keeps its decimal and reads "10.0", while an exact 10 reads "10".
    EXPECT_EQ(CameraFigures::average(9.96), QStringLiteral("10.0"));
    EXPECT_EQ(CameraFigures::average(10.0), QStringLiteral("10"));

    OverviewSnapshot::Camera c;
    FTPCameraRow row;
    row.sending = true;
    row.signal = CameraSignal::weak;
    row.name = QStringLiteral("กล้อง A");
    c.cameras = {row};
    EXPECT_EQ(CameraFigures::weakWho(c), std::nullopt); // one camera names nobody
    FTPCameraRow quiet = row;
    quiet.name = QStringLiteral("กล้อง B");
    quiet.sending = false;
    FTPCameraRow good = row;
    good.signal = CameraSignal::good;
    FTPCameraRow late = row;
    late.name = QStringLiteral("กล้อง E");
    // Only cameras that are both sending and weak are named, in list order. The quiet one is weak
    // but not sending and the two good ones have signal, which leaves A and E.
    c.cameras = {row, quiet, good, good, late};
    EXPECT_EQ(CameraFigures::weakWho(c), QStringLiteral("กล้อง A, กล้อง E"));

    OverviewSnapshot::Camera two;
    FTPCameraRow live;
    live.live = true;
    two.cameras = {live, live};
    two.link = OverviewSnapshot::Camera::Link::connected;
    // The pill counts live cameras, not listed ones, and shows the number only when there is more
    // than one: with one of the two switched off below, the count disappears.
    EXPECT_EQ(SystemCard::linkPill(two).first, QStringLiteral("เชื่อมต่ออยู่ 2 ตัว"));
    two.cameras[1].live = false;
    EXPECT_EQ(SystemCard::linkPill(two).first, QStringLiteral("เชื่อมต่ออยู่"));
    // A busy link decides the pill by itself: one camera is still live, yet the port error is
    // shown in red.
    two.link = OverviewSnapshot::Camera::Link::busy;
    EXPECT_EQ(SystemCard::linkPill(two), std::pair(QStringLiteral("เปิดพอร์ตไม่ได้"), Tint::red));
}

TEST(OverviewTrashStrip, RootNamesAndTimes)
{
    // The root is the name of the folder that holds the job folder. With no path, or a bare name
    // without a parent, the default name is used.
    EXPECT_EQ(TrashStrip::rootName(std::nullopt), QStringLiteral("Vorbel_OUT"));
    EXPECT_EQ(TrashStrip::rootName(QStringLiteral("Job")), QStringLiteral("Vorbel_OUT"));
    EXPECT_EQ(TrashStrip::rootName(QStringLiteral("/home/a/Pictures/Vorbel_OUT/Job")), QStringLiteral("Vorbel_OUT"));
    EXPECT_EQ(TrashStrip::rootName(QStringLiteral("/data/Studio/Job")), QStringLiteral("Studio"));

    const QDateTime now(QDate(2026, 7, 7), QTime(18, 0));
    EXPECT_EQ(TrashStrip::when(QDateTime(QDate(2026, 7, 7), QTime(9, 5)), now), QStringLiteral("วันนี้ 09:05"));
    // "Today" goes by calendar date, not elapsed time: 23:59 the evening before is only about 18
    // hours back but already gets a date.
    EXPECT_EQ(TrashStrip::when(QDateTime(QDate(2026, 7, 6), QTime(23, 59)), now), QStringLiteral("6 ก.ค. 23:59"));

    TrashedFolder item{QStringLiteral("Job"), QStringLiteral("/x/Vorbel_OUT/Job"), QDateTime(QDate(2026, 7, 7), QTime(9, 5)), 0,
                       std::nullopt, false};
    // Restoring is offered first for an item trashed earlier the same day; setting hidden alone is
    // enough to turn that off.
    EXPECT_TRUE(TrashStrip::restoreFirst(item, now));
    item.hidden = true;
    EXPECT_FALSE(TrashStrip::restoreFirst(item, now));
    // A count of 0 is still written out in the title instead of being left out.
    EXPECT_EQ(TrashStrip::titleFor(item),
              QStringLiteral("โฟลเดอร์ \"Job\" เป็นชื่อของงานที่ลบไปแล้ว — รูปใหม่ 0 รูปจะไม่ขึ้นคลาวด์"));
}

TEST(OverviewTrashStrip, RenameHelpByRouteAndHeldPhotos)
{
    // The same widget is shown three times with different arguments, so each show() must fully
    // replace the texts and button state left by the one before. The callback is empty because the
    // button is never pressed here.
    TrashRenameHelp help([](const QString&) {});
    const QDateTime now(QDate(2026, 7, 7), QTime(18, 0));
    help.show(QStringLiteral("Job"), 0, TrashRenameHelp::Source::direct, now, now, std::nullopt);
    QStringList texts = help.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ส่งผ่าน FTP แบบส่งขึ้นคลาวด์เลย")));
    EXPECT_FALSE(texts.contains(QStringLiteral("ต่อสายกับกล้อง")));
    // isVisibleTo() asks whether the button would appear if its parent were shown. The help widget
    // itself is never put on screen through its own window, so isVisible() would not tell the
    // cases apart.
    EXPECT_FALSE(help.openButton()->isVisibleTo(&help));

    help.show(QStringLiteral("Job"), 3, TrashRenameHelp::Source::lightroom, std::nullopt, now, QStringLiteral("/x/Studio/Job"));
    texts = help.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ต่อสายกับกล้อง")));
    EXPECT_TRUE(texts.contains(QStringLiteral("รูป 3 รูปที่ถ่ายไปแล้ว ยังค้างในโฟลเดอร์เดิม")));
    EXPECT_TRUE(help.openButton()->isVisibleTo(&help));

    // Without the plug-in the new name is the folder the editing program exports into.
    help.show(QStringLiteral("Job"), 3, TrashRenameHelp::Source::editor, std::nullopt, now, QStringLiteral("/x/Studio/Job"));
    texts = help.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ตั้งให้ export ลง Studio/ชื่อใหม่ · ชื่อโฟลเดอร์ = ชื่องาน")));
    // contains() on the list matches whole entries only, so the texts are joined first to find the
    // word inside any sentence.
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("Lightroom"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(TrashRenameHelp::sourceOf(true, false), TrashRenameHelp::Source::direct);
    EXPECT_EQ(TrashRenameHelp::sourceOf(false, true), TrashRenameHelp::Source::lightroom);
    EXPECT_EQ(TrashRenameHelp::sourceOf(false, false), TrashRenameHelp::Source::editor);
    // With no time passed in, the detail speaks of photos taken after the job was deleted, without
    // a clock time.
    EXPECT_TRUE(TrashRenameHelp::pendingDetail(QStringLiteral("Job"), std::nullopt, now, QStringLiteral("/x/Studio/Job"))
                    .contains(QStringLiteral("แล้วลากเฉพาะรูปที่ถ่ายหลังลบงาน ไปไว้")));
}

TEST(OverviewRoute, LinkColourFromBothStations)
{
    using S = Health::State;
    // The worse station colours the link, whichever end it is on: bad beats everything, warn beats
    // unknown, and unknown beats ok. Green therefore needs both ends ok.
    const struct {
        S a, b;
        QColor color;
    } cases[] = {
        {S::ok, S::ok, Palette::green()},     {S::warn, S::unknown, Palette::orange()},
        {S::ok, S::unknown, Palette::gray()}, {S::bad, S::ok, Palette::red()},
        {S::unknown, S::bad, Palette::red()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteLink::colorOf(c.a, c.b), c.color);
}

// The manual's diagram is calm: neutral stations with a state badge, the
// label coloured only for warn and bad, connectors dashed grey unless both
// neighbours are ok.
TEST(OverviewRoute, ChainDrawsCalmStationsAndConnectors)
{
    using S = Health::State;
    const auto node = [](S state) {
        RouteNode n;
        n.name = QStringLiteral("Mac");
        n.symbol = QStringLiteral("laptopcomputer");
        n.state = state;
        n.label = QStringLiteral("ส่งผ่านเว็บ");
        return n;
    };
    // One chain serves every row, so set() has to drop the stations and connectors of the previous
    // row; the row sizes 0, 1, 3 and 4 would expose leftovers.
    RouteChain chain;
    chain.resize(800, 120);
    const struct {
        QList<S> states;
        QList<bool> solid;
    } cases[] = {
        {{}, {}},
        {{S::ok}, {}},
        {{S::ok, S::warn, S::ok}, {false, false}},
        {{S::ok, S::ok, S::unknown, S::bad}, {true, false, false}},
    };
    for (const auto& c : cases) {
        QList<RouteNode> nodes;
        for (S state : c.states)
            nodes.append(node(state));
        chain.set(nodes);
        // These two stop the test on a mismatch, because the loops below index both lists by the
        // expected sizes. There is one connector fewer than stations, and none for an empty chain.
        ASSERT_EQ(chain.views().size(), c.states.size());
        ASSERT_EQ(chain.connectors().size(), c.solid.size());
        for (qsizetype i = 0; i < c.solid.size(); ++i)
            EXPECT_EQ(chain.connectors()[i]->ok(), c.solid[i]) << i;
        for (qsizetype i = 0; i < c.states.size(); ++i) {
            const S state = c.states[i];
            EXPECT_EQ(chain.views()[i]->badge()->state(), state);
            // Reads the colour actually in effect by looking up the label's foreground role in its
            // palette. For ok and unknown the role itself is checked instead, since that colour
            // comes from the theme.
            const QColor label = chain.views()[i]->label()->palette().color(chain.views()[i]->label()->foregroundRole());
            if (state == S::warn)
                EXPECT_EQ(label, Palette::orange());
            else if (state == S::bad)
                EXPECT_EQ(label, Palette::red());
            else
                EXPECT_EQ(chain.views()[i]->label()->foregroundRole(), QPalette::PlaceholderText) << "secondary";
        }
    }
    EXPECT_EQ(StateBadge::glyph(S::unknown), "ellipsis");
    EXPECT_EQ(StateBadge::color(S::unknown), Palette::gray());
    EXPECT_EQ(StateBadge::glyph(S::ok), "checkmark");
}

// In the narrow band a station's texts are centred under its disc.
TEST(OverviewRoute, VerticalStepCentresItsTexts)
{
    RouteNode n;
    n.name = QStringLiteral("Lightroom");
    n.symbol = QStringLiteral("camera.aperture");
    n.state = Health::State::ok;
    n.label = QStringLiteral("เฝ้าโฟลเดอร์อยู่");
    RouteStep step([] {});
    // The second argument selects the vertical form used in the narrow band.
    step.set(n, true);
    step.resize(200, 140);
    // Layouts settle when the widget is shown and its events are handled; read earlier, the label
    // geometry could still be the initial one.
    step.show();
    QCoreApplication::processEvents();
    for (TextLabel* label : step.findChildren<TextLabel*>()) {
        if (!label->isVisibleTo(&step) || label->text().isEmpty())
            continue;
        const QRect r = label->geometry();
        // Allows 2 pixels for integer rounding: in a step 200 wide a centred label lies around x =
        // 100.
        EXPECT_LE(std::abs(r.center().x() - step.width() / 2), 2) << label->text().toStdString();
        // A label as wide as the step has a centred box even if its text hugs the left edge, so
        // the alignment is checked too.
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->text().toStdString();
    }
}

TEST(OverviewRecentPhotos, MosaicCellsAndCaptions)
{
    // Five columns with four gaps: (600 - 4 * 8) / 5 = 113.6. Cells are 3:2, so two rows and one
    // gap make the total height.
    const PhotoMosaic::Cells open = PhotoMosaic::cells(600, 8, std::nullopt);
    EXPECT_NEAR(open.cell, 113.6, 0.001);
    EXPECT_NEAR(open.total, 2 * 113.6 * 2 / 3 + 8, 0.001);
    // Given a height, two rows share it after the gap: (140 - 8) / 2 = 66.
    EXPECT_NEAR(PhotoMosaic::cells(600, 8, 140).height, 66, 0.001);
    // At width 20 the gaps alone need 32, which would make the cell negative; it is held at 10.
    EXPECT_NEAR(PhotoMosaic::cells(20, 8, std::nullopt).cell, 10, 0.001);

    OverviewSnapshot::Photo p;
    p.fullTime = QStringLiteral("14:40:29");
    const QFont font;
    // Without a relative time the caption ends after the clock time, with no dangling separator.
    EXPECT_EQ(PhotoTile::caption(p, font, 1000), QStringLiteral("ขึ้นแกลเลอรีเมื่อ 14:40:29"));
    p.ago = QStringLiteral("1 นาทีที่แล้ว");
    EXPECT_EQ(PhotoTile::caption(p, font, 1000), QStringLiteral("ขึ้นแกลเลอรีเมื่อ 14:40:29 · 1 นาทีที่แล้ว"));
    // When the width is too small for the longer wording, the bare time remains, even though it
    // does not fit in 1 point either.
    EXPECT_EQ(PhotoTile::caption(p, font, 1), QStringLiteral("14:40:29"));
}

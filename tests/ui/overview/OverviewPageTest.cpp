/*
 * Feeds demo snapshots to the overview page and to some of its parts, and checks what a reader
 * would see and which intent each control reaches. Data goes one way: a snapshot enters through
 * show(), the widgets are updated in place, and clicks leave through the callbacks in
 * OverviewActions. A test that edits its snapshot must therefore call show() again before it
 * looks. Because show(snapshot) hides QWidget's own show(), tests that need a real window call
 * QWidget::show() by its full name; the others ask isVisibleTo(), which works on a page that was
 * never shown.
 */
#include "LayoutCheck.h"
#include "PageGallery.h"

#include "core/Links.h"
#include "status/OverviewDemo.h"
#include "ui/kit/Banner.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/SecHeader.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/UISwitch.h"
#include "ui/kit/WarnButton.h"
#include "ui/overview/ActivityCard.h"
#include "ui/overview/AttentionStrip.h"
#include "ui/overview/ChecklistButton.h"
#include "ui/overview/DeleteSoonStrip.h"
#include "ui/overview/HeroCard.h"
#include "ui/overview/HeroCover.h"
#include "ui/overview/LiveClock.h"
#include "ui/overview/OverviewNotices.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/OvHeader.h"
#include "ui/overview/QRSheet.h"
#include "ui/overview/QuotaSection.h"
#include "ui/overview/RecentPhotosCard.h"
#include "ui/overview/RouteBand.h"
#include "ui/overview/RouteStep.h"
#include "ui/overview/SystemCard.h"
#include "ui/overview/TodayCard.h"
#include "ui/kit/TrashStrip.h"
#include "ui/window/StudioBannerView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a reader sees of the page: which parts are on screen.
struct Seen {
    // The test table fills these fields by position, and most are plain bools. Changing their
    // order would still compile but shift the expectations.
    bool attention = false;
    // Strips and banners are counted, since a page may show several; the other parts are there or
    // not.
    int trash = 0;
    int soon = 0;
    int banners = 0;
    bool mismatch = false;
    bool created = false;
    bool event = false;
    bool ftpOff = false;
    bool cameraList = false;
    // The defaulted comparison takes in a new field by itself, but the printing below has to be
    // extended by hand.
    bool operator==(const Seen&) const = default;
};

// Lets GoogleTest print both sides of a failed comparison by field name. It has to be in the same
// namespace as Seen to be found.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "attention " << s.attention << " trash " << s.trash << " soon " << s.soon << " banners " << s.banners
              << " mismatch " << s.mismatch << " created " << s.created << " event " << s.event << " ftpOff "
              << s.ftpOff << " list " << s.cameraList;
}

// isVisibleTo(&page) tells whether a part would be visible once the page is, so the page need not
// be on screen. Counting the lists would not do: strips that a snapshot does not need remain in
// them, hidden.
Seen seen(OverviewPage& page)
{
    Seen s;
    s.attention = page.attention()->isVisibleTo(&page);
    for (auto* strip : page.trashStrips())
        s.trash += strip->isVisibleTo(&page) ? 1 : 0;
    for (auto* strip : page.deleteSoonStrips())
        s.soon += strip->isVisibleTo(&page) ? 1 : 0;
    for (StudioBannerView* b : page.notices()->studioBanners())
        s.banners += b->isVisibleTo(&page) ? 1 : 0;
    s.mismatch = page.notices()->mismatch()->isVisibleTo(&page);
    s.created = page.notices()->created()->isVisibleTo(&page);
    s.event = page.hero()->event()->isVisibleTo(&page);
    s.ftpOff = page.system()->ftpOff()->isVisibleTo(&page);
    s.cameraList = page.system()->list()->isVisibleTo(&page);
    return s;
}

TrashedFolder trashed(const QString& name, const QDateTime& at)
{
    return {name, QStringLiteral("/home/a/Pictures/Vorbel_OUT/") + name, at, 2, std::nullopt, false};
}

} // namespace

// Each strip and card is on screen exactly when the snapshot calls for it.
TEST(OverviewPageShow, SnapshotDecidesWhichPartsShow)
{
    const OverviewSnapshot ready = OverviewDemo::make();
    OverviewSnapshot many = ready;
    // Five of each kind, more than the page shows: the "first three strips" case expects three
    // trash strips and three deletion strips.
    for (int i = 0; i < 5; ++i) {
        many.trashed.append(trashed(QStringLiteral("Job%1").arg(i), ready.now.addDays(-1)));
        SoonDeleted soon{ready.hero->meta, i, QStringLiteral("1 ต.ค. 69")};
        many.deleteSoon.append(soon);
    }
    OverviewSnapshot bannerTwin = OverviewDemo::make(true);
    // Same title as the status but another notice: still listed.
    StudioBannerItem twin = bannerTwin.banners.first();
    // The attention strip takes over one banner. With a different id this one is another notice
    // despite the equal title, so one banner remains listed.
    twin.id = QStringLiteral("other");
    bannerTwin.banners.append(twin);
    OverviewSnapshot okWithBanner = ready;
    // Here the banner has the title of a status that is fine. With no attention strip to show it,
    // the banner has to stay among the notices, hence a count of 1.
    okWithBanner.banners = {twin};
    okWithBanner.banners[0].title = ready.status.title;
    OverviewSnapshot notices = ready;
    notices.pluginMismatchPath = QStringLiteral("~/Pictures/Export");
    // The created notice and the mismatch notice are set in one snapshot, so the case also shows
    // that neither displaces the other.
    notices.createdEvent = ready.hero->meta;

    const struct {
        const char* name;
        OverviewSnapshot snap;
        Seen want;
    } cases[] = {
        {"ready", ready, {false, 0, 0, 0, false, false, true, true, false}},
        // The paused studio's banner is the attention strip's subject, not a notice.
        {"paused", OverviewDemo::make(true), {true, 0, 0, 0, false, false, true, true, false}},
        {"banner twin", bannerTwin, {true, 0, 0, 1, false, false, true, true, false}},
        {"ok status skips nothing", okWithBanner, {false, 0, 0, 1, false, false, true, true, false}},
        {"first three strips", many, {false, 3, 3, 0, false, false, true, true, false}},
        {"notices", notices, {false, 0, 0, 0, true, true, true, true, false}},
        {"cameras", OverviewDemo::multi(), {false, 0, 0, 0, false, false, true, false, true}},
        {"no event", PageGallery::overviewDemo(QStringLiteral("empty")), {false, 0, 0, 0, false, false, false, true, false}},
    };
    // One page serves all cases in turn, so each also checks that the parts of the case before
    // have gone: "cameras" must hide the two notices that "notices" brought up.
    OverviewPage page;
    page.resize(1100, 900);
    for (const auto& c : cases) {
        page.show(c.snap);
        EXPECT_EQ(seen(page), c.want) << c.name;
    }
}

TEST(OverviewPageShow, StripsCarryTheirOwnTexts)
{
    OverviewSnapshot s = PageGallery::overviewDemo(QStringLiteral("strips"));
    OverviewPage page;
    page.resize(1100, 900);
    page.show(s);
    DeleteSoonStrip* soon = page.deleteSoonStrips()[0];
    EXPECT_EQ(soon->title(), QStringLiteral("งาน \"งานแต่ง คุณเอ & คุณบี\" จะถูกลบในอีก 3 วัน (3 ต.ค. 69)"));
    EXPECT_TRUE(soon->button()->isVisibleTo(&page));
    // The second strip is past its deletion day: its detail says that the web is already removing
    // the job, and its button is hidden.
    DeleteSoonStrip* due = page.deleteSoonStrips()[1];
    EXPECT_EQ(due->detail(), QStringLiteral("แขกเปิดแกลเลอรีไม่ได้แล้ว · ถึงวันลบแล้ว เว็บกำลังลบออก (รูปในเครื่องนี้ยังอยู่)"));
    EXPECT_FALSE(due->button()->isVisibleTo(&page));

    // Deleted today and not hidden: restore first, the reveal button plain.
    TrashStrip* today = page.trashStrips()[0];
    EXPECT_TRUE(today->restoreButton()->isVisibleTo(&page));
    // The look is told by the class of the button that revealButton() hands out, an OvButton for
    // plain and a WarnButton for warning. The same accessor can thus give another widget on
    // another strip.
    EXPECT_TRUE(qobject_cast<OvButton*>(today->revealButton()));
    EXPECT_TRUE(today->detail().startsWith(QStringLiteral("ลบงานโดยไม่ตั้งใจ (วันนี้ ")));
    // Deleted days ago: no restore, the reveal button takes the warning look.
    TrashStrip* older = page.trashStrips()[1];
    EXPECT_FALSE(older->restoreButton()->isVisibleTo(&page));
    EXPECT_TRUE(qobject_cast<WarnButton*>(older->revealButton()));
    EXPECT_TRUE(older->detail().startsWith(QStringLiteral("ย้ายรูปที่ต้องการเก็บไปไว้นอก Studio ก่อน")));

    // Silenced until later than now: the time instead of the acknowledge button.
    EXPECT_FALSE(page.attention()->acknowledgeButton()->isVisibleTo(&page));
    // The boundary case: a silence that ends exactly now is over, so the acknowledge button is
    // back.
    s.silencedUntil = s.now;
    page.show(s);
    EXPECT_TRUE(page.attention()->acknowledgeButton()->isVisibleTo(&page));
}

// Every control reaches its own intent with the event it was drawn for.
TEST(OverviewPageActions, ControlsReachTheirIntents)
{
    QStringList calls;
    OverviewActions a;
    // The callbacks keep references to note and calls, so both are declared before the page that
    // may call them.
    const auto note = [&calls](const QString& what) { calls.append(what); };
    a.showQR = [&](const EventMeta& e) { note(QStringLiteral("showQR ") + e.code); };
    a.openGallery = [&](const EventMeta& e) { note(QStringLiteral("openGallery ") + e.code); };
    a.editCover = [&](const EventMeta& e) { note(QStringLiteral("editCover ") + e.code); };
    a.openSlideshow = [&](const EventMeta& e) { note(QStringLiteral("openSlideshow ") + e.code); };
    a.copySlideshow = [&](const EventMeta& e) { note(QStringLiteral("copySlideshow ") + e.code); };
    a.showFix = [&](const StatusSummary& s) { note(QStringLiteral("showFix ") + s.title); };
    a.acknowledge = [&] { note(QStringLiteral("acknowledge")); };
    // arg() prints the bool as 0 or 1. The switch starts on, so its click asks for "setRunning 0".
    a.setRunning = [&](bool on) { note(QStringLiteral("setRunning %1").arg(on)); };
    a.go = [&](Tab t) { note(QStringLiteral("go ") + rawValue(t)); };
    a.usePluginFolder = [&] { note(QStringLiteral("usePluginFolder")); };
    a.dismissCreated = [&] { note(QStringLiteral("dismissCreated")); };
    a.openTrash = [&] { note(QStringLiteral("openTrash")); };
    // Records the title instead of the code, because the title is what the test changes to tell
    // the strip's event from the page's current one.
    a.openJobSettings = [&](const EventMeta& e) { note(QStringLiteral("openJobSettings ") + e.title); };
    a.revealFolder = [&](const QString& p) { note(QStringLiteral("revealFolder ") + p); };

    OverviewSnapshot s = PageGallery::overviewDemo(QStringLiteral("strips"));
    // A silenced status would show a time in place of the acknowledge button, which the table
    // below clicks.
    s.silencedUntil.reset();
    s.liveClock = true; // a still picture reveals no folder
    s.deleteSoon[0].meta.title = QStringLiteral("soon job");
    s.camera.reset();
    OverviewPage page(a);
    page.resize(1100, 900);
    page.show(s);
    const QString code = s.hero->meta.code;

    // Several controls share an intent, such as the QR button, the QR tile and the button in the
    // created notice. Each is clicked separately, so a lost connection shows for that control.
    const struct {
        QAbstractButton* control;
        QString want;
    } cases[] = {
        {page.hero()->qrButton(), QStringLiteral("showQR ") + code},
        {page.hero()->qrTile(), QStringLiteral("showQR ") + code},
        {page.hero()->galleryButton(), QStringLiteral("openGallery ") + code},
        {page.hero()->cover(), QStringLiteral("editCover ") + code},
        {page.hero()->slideshowButton(), QStringLiteral("openSlideshow ") + code},
        {page.attention()->fixButton(), QStringLiteral("showFix Lightroom ไม่ได้เฝ้าโฟลเดอร์")},
        {page.attention()->acknowledgeButton(), QStringLiteral("acknowledge")},
        {page.attention()->runningSwitch(), QStringLiteral("setRunning 0")},
        {page.notices()->usePluginFolderButton(), QStringLiteral("usePluginFolder")},
        {page.notices()->showQRButton(), QStringLiteral("showQR ") + code},
        {page.notices()->closeCreatedButton(), QStringLiteral("dismissCreated")},
        {page.trashStrips()[0]->restoreButton(), QStringLiteral("openTrash")},
        {page.trashStrips()[0]->revealButton(), QStringLiteral("revealFolder /home/a/Pictures/Vorbel_OUT/Wedding_Old")},
        // The strip's own event, not the page's current one.
        {page.deleteSoonStrips()[0]->button(), QStringLiteral("openJobSettings soon job")},
        {page.recent()->header()->link(), QStringLiteral("openGallery ") + code},
        {page.system()->enableButton(), QStringLiteral("go ftp")},
        {page.system()->header()->link(), QStringLiteral("go settings")},
    };
    for (const auto& c : cases) {
        calls.clear();
        // click() needs no visible window, but does nothing on a disabled button; such a control
        // would leave calls empty and fail below.
        c.control->click();
        // The whole list is compared, so a click that reaches a second intent fails as well as one
        // that reaches none.
        EXPECT_EQ(calls, QStringList{c.want}) << c.want.toStdString();
    }

    // The slideshow menu: open, and copy its link.
    const QList<QAction*> items = page.hero()->slideshowMenu()->actions();
    // The entries are reached by position below, the first to open and the second to copy.
    ASSERT_EQ(items.size(), 2);
    calls.clear();
    items[1]->trigger();
    EXPECT_EQ(calls, QStringList{QStringLiteral("copySlideshow ") + code});

    // Without an event the recent photos link goes to the send page.
    s.hero.reset();
    // The same link widget is clicked again after this show(): its target has to follow the
    // snapshot, not the event it was first drawn for.
    page.show(s);
    calls.clear();
    page.recent()->header()->link()->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("go sync")});
}

// Every banner button reaches the banner intent with its banner and action:
// the status banner's on the attention strip, the others' on their notices.
TEST(OverviewPageActions, BannerButtonsReachTheBannerIntent)
{
    QStringList calls;
    OverviewActions a;
    // Writes the banner's id, a blank, the number of the action's kind and directly after it the
    // topic, if there is one. The helper named code further down builds the same form for the
    // expectations.
    a.banner = [&calls](const StudioBannerItem& item, const BannerAction& action) {
        calls.append(item.id + QStringLiteral(" ") + QString::number(int(action.kind)) + action.topic);
    };
    using K = StudioBannerKind;
    using A = BannerAction::Case;
    OverviewSnapshot s = OverviewDemo::make();
    const StudioBannerItem stuck = StudioBannerItem::make(K::stuck(12, 148), std::nullopt);
    const StudioBannerItem clash = StudioBannerItem::make(K::nameClash(QStringLiteral("A_1.jpg")), std::nullopt);
    const StudioBannerItem silent = StudioBannerItem::make(K::pluginSilent(20), std::nullopt);
    // The status banner is put in the middle, so the notices show that it is left out and that the
    // other two keep their order.
    s.banners = {clash, stuck, silent};
    // The title is what ties the status to its banner. Once it changes at the end of this test,
    // the strip has no banner buttons left.
    s.status = {LightLevel::bad, stuck.title, stuck.detail, true};
    OverviewPage page(a);
    page.resize(1100, 900);
    page.show(s);
    page.QWidget::show();

    const auto code = [](A kind, const QString& topic = {}) { return QString::number(int(kind)) + topic; };
    // The status banner: report (primary, the first entry of a bad banner) and preflight.
    const QList<OvButton*> strip = page.attention()->bannerButtons();
    // Stops on another count, since both entries are used by index from here on.
    ASSERT_EQ(strip.size(), 2);
    EXPECT_TRUE(strip[0]->isPrimary());
    EXPECT_FALSE(strip[1]->isPrimary());
    EXPECT_EQ(strip[0]->text(), QStringLiteral("ส่งรายงานให้แอดมิน"));
    // The notices leave the status banner to the strip.
    ASSERT_EQ(page.notices()->studioBanners().size(), 2);
    StudioBannerView* clashView = page.notices()->studioBanners()[0];
    StudioBannerView* silentView = page.notices()->studioBanners()[1];
    EXPECT_EQ(clashView->item(), clash);
    EXPECT_EQ(silentView->item(), silent);
    // findChildren also returns buttons that are hidden at the moment, so these are filtered out.
    // The cases below rely on the order of the rest: the action first, the close button second.
    const auto visibleButtons = [&page](QWidget* in) {
        QList<QAbstractButton*> out;
        for (QAbstractButton* b : in->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(&page))
                out.append(b);
        }
        return out;
    };
    const QList<QAbstractButton*> clashButtons = visibleButtons(clashView);
    const QList<QAbstractButton*> silentButtons = visibleButtons(silentView);
    ASSERT_EQ(clashButtons.size(), 2); // report and close
    ASSERT_EQ(silentButtons.size(), 2); // manual and close

    // The two reports differ by the banner's id alone, which proves that each button carries its
    // own banner.
    const struct {
        QAbstractButton* control;
        QString want;
    } cases[] = {
        {strip[0], QStringLiteral("stuck ") + code(A::sendReport)},
        {strip[1], QStringLiteral("stuck ") + code(A::showPreflight)},
        {clashButtons[0], clash.id + QStringLiteral(" ") + code(A::sendReport)},
        {clashButtons[1], clash.id + QStringLiteral(" ") + code(A::dismiss)},
        {silentButtons[0], silent.id + QStringLiteral(" ") + code(A::openManual, QStringLiteral("fix"))},
        {silentButtons[1], silent.id + QStringLiteral(" ") + code(A::dismiss)},
    };
    for (const auto& c : cases) {
        calls.clear();
        c.control->click();
        EXPECT_EQ(calls, QStringList{c.want}) << c.want.toStdString();
    }

    // A banner whose list starts with the close action: that entry makes no
    // button, so the next one is not primary even on a bad banner; a later
    // snapshot's banner takes the buttons over.
    StudioBannerItem closeFirst = stuck;
    closeFirst.id = QStringLiteral("closeFirst");
    // Two actions give a single button, since closing is not offered on the strip. The remaining
    // action is the second in the list, and primary goes by that position and not by the position
    // among the buttons.
    closeFirst.actions = {BannerAction::of(A::dismiss), BannerAction::of(A::copyReport)};
    s.banners = {closeFirst};
    page.show(s);
    const QList<OvButton*> one = page.attention()->bannerButtons();
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one[0]->isPrimary());
    EXPECT_TRUE(one[0]->isVisibleTo(&page));
    // strip[1] was taken from the earlier snapshot. A button that is no longer needed is hidden
    // and not deleted, so the old pointer can still be asked.
    EXPECT_FALSE(strip[1]->isVisibleTo(&page));
    calls.clear();
    one[0]->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("closeFirst ") + code(A::copyReport)});

    // No banner matches the status: the strip starts with its fix button.
    s.status.title = QStringLiteral("อื่น");
    // The banner is still in the snapshot; only the status title has changed, and that is enough
    // to take its button off the strip.
    page.show(s);
    EXPECT_TRUE(page.attention()->bannerButtons().isEmpty());
    EXPECT_FALSE(one[0]->isVisibleTo(&page));
}

// A slideshow link that cannot be made is not offered as copyable.
TEST(OverviewPageActions, SlideshowCopySaysWhenTheLinkCannotBeMade)
{
    OverviewSnapshot s = OverviewDemo::make();
    OverviewPage page;
    page.resize(1100, 900);
    page.show(s);
    // The action is kept across the second show() and must be updated in place: its text and
    // enabled state are read from this same pointer.
    QAction* copy = page.hero()->slideshowMenu()->actions()[1];
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->text(), QStringLiteral("ก๊อปลิงก์สไลด์โชว์"));
    // With no usable web address the entry stays in the menu but is disabled, and its text gives
    // the reason.
    s.hero->web = QStringLiteral("not a web address");
    page.show(s);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(copy->text(), QStringLiteral("ก๊อปลิงก์สไลด์โชว์ไม่ได้ — ที่อยู่เว็บหรือรหัสงานไม่ถูกต้อง"));
}

// A build without the plug-in names neither Lightroom nor a plug-in on the
// page, the rename help of a deleted job's folder included; a build that
// carries it keeps its own texts.
TEST(OverviewPageShow, BuildWithoutThePluginNamesNoLightroom)
{
    const struct {
        const char* name;
        bool carried;
        QString ftpOff;
        QString renameStep;
    } cases[] = {
        {"carried", true, QStringLiteral("โหมด FTP ปิดอยู่ · รูปมาทาง Lightroom ตามปกติ"),
         QStringLiteral("Lightroom → File → Auto Import → Auto Import Settings… → ช่อง Subfolder Name = ชื่อใหม่")},
        {"not carried", false, QStringLiteral("โหมด FTP ปิดอยู่ · รูปมาจากโฟลเดอร์งานตามปกติ"),
         QStringLiteral("ตั้งให้ export ลง Vorbel_OUT/ชื่อใหม่ · ชื่อโฟลเดอร์ = ชื่องาน")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from the same demo and differ in the flag set next, so a difference in
        // the texts comes from the build alone.
        OverviewSnapshot s = PageGallery::overviewDemo(QStringLiteral("noplugin"));
        s.pluginCarried = c.carried;
        OverviewPage page;
        page.resize(1400, 900);
        page.show(s);
        // The rename help is in a popover that is closed here, so its texts are asked for
        // directly; the visible labels are added to them.
        QStringList texts = page.trashStrips()[0]->help()->texts();
        for (const TextLabel* label : page.findChildren<TextLabel*>()) {
            if (label->isVisibleTo(&page))
                texts.append(label->text());
        }
        // The expected texts also show that the list was really filled, without which the search
        // for unwanted words would pass on nothing.
        EXPECT_TRUE(texts.contains(c.ftpOff)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(c.renameStep)) << texts.join(u'|').toStdString();
        if (!c.carried) {
            for (const QString& text : texts) {
                EXPECT_FALSE(text.contains(QStringLiteral("Lightroom")) || text.contains(QStringLiteral("ปลั๊กอิน")))
                    << text.toStdString();
            }
        }
    }
}

// The pictured overviews say nothing the application would not: one of a
// build without the plug-in names neither Lightroom nor a plug-in (its
// checklist included), and no picture calls every station well beside photos
// that will not reach the cloud.
TEST(OverviewPageShow, PicturesClaimNothingTheirBuildWouldNot)
{
    // Counts the states that the word check really covered. The check at the end would fail if the
    // gallery lost its pictures of this build and the loop passed with little to look at.
    int withoutPlugin = 0;
    for (const QString& state : PageGallery::overviewStates()) {
        SCOPED_TRACE(state.toStdString());
        const OverviewSnapshot s = PageGallery::overviewDemo(state);
        // Gathers the texts from the snapshot and not from widgets, so entries that a page might
        // keep in a closed popover, such as the checklist, are included.
        QStringList texts{s.status.title, s.status.fix};
        for (const RouteNode& n : s.route)
            texts << n.name << n.label << n.detail << n.detailWarn;
        for (const OverviewSnapshot::CheckItem& item : s.checklist)
            texts << item.title << item.detail;
        if (!s.pluginCarried) {
            ++withoutPlugin;
            for (const QString& text : texts)
                EXPECT_FALSE(text.contains(QStringLiteral("Lightroom")) || text.contains(QStringLiteral("ปลั๊กอิน")))
                    << text.toStdString();
        }
        // A deleted job's folder that still holds new photos means that some photos will not reach
        // the cloud.
        const bool stuck = std::any_of(s.trashed.begin(), s.trashed.end(),
                                       [](const TrashedFolder& f) { return f.pendingNewPhotos > 0; });
        // The text refused here is the one that says all points are normal. pillText gives it for
        // no issues with the second argument false, so either the issues or allClear() must
        // reflect the stuck photos.
        if (stuck)
            EXPECT_NE(RouteBand::pillText(s.issues(), !s.allClear()), QStringLiteral("ปกติทุกจุด"));
    }
    EXPECT_GE(withoutPlugin, 3);
}

// A new snapshot updates the widgets already made: none is made or dropped.
TEST(OverviewPageShow, UpdatesKeepEveryWidget)
{
    OverviewPage page;
    page.resize(1400, 900);
    page.show(OverviewDemo::multi());
    // These pointers are just compared by address later and not followed, so the test stays valid
    // even if a widget had been deleted.
    const QList<QWidget*> first = page.findChildren<QWidget*>();
    for (const QString& state : PageGallery::overviewStates())
        page.show(PageGallery::overviewDemo(state));
    page.show(OverviewDemo::multi());
    QList<QWidget*> again = page.findChildren<QWidget*>();
    // Pools may only have grown for a state with more rows; the first widgets all remain.
    for (QWidget* w : first)
        EXPECT_TRUE(again.contains(w));
    // By now each state has been shown once and the pools have their full size. Another change to
    // "strips" and back must leave the number of widgets as it is; a rise would mean that widgets
    // are made again on each update.
    const qsizetype before = again.size();
    page.show(PageGallery::overviewDemo(QStringLiteral("strips")));
    page.show(OverviewDemo::multi());
    EXPECT_EQ(page.findChildren<QWidget*>().size(), before);
}

TEST(OverviewPageShow, PopoversStayOpenAcrossSnapshots)
{
    OverviewPage page;
    page.resize(1100, 900);
    const OverviewSnapshot s = PageGallery::overviewDemo(QStringLiteral("strips"));
    page.show(s);
    // isVisible() needs the page itself to be shown, unlike the isVisibleTo() used in other tests.
    page.QWidget::show();
    TrashStrip* first = page.trashStrips()[0];
    first->renameButton()->click();
    EXPECT_TRUE(first->popover()->isVisible());
    EXPECT_FALSE(page.trashStrips()[1]->popover()->isVisible());
    OverviewSnapshot later = s;
    // Changes a value that has nothing to do with the strip, so the second show() is a real update
    // as it happens while photos are sent.
    later.sentToday += 1;
    page.show(later);
    EXPECT_TRUE(first->popover()->isVisible());
    // The same button closes the popover again. This also shows that the update did not lose track
    // of its being open.
    first->renameButton()->click();
    EXPECT_FALSE(first->popover()->isVisible());
}

// The header's clock reads its clock each second unless the snapshot fixes the time.
TEST(OverviewHeader, ClockTicksOnlyForTheLiveDashboard)
{
    QDateTime now(QDate(2026, 9, 30), QTime(9, 5, 7));
    // The header reads the time through this callback and the lambda refers to now, so the test
    // moves the clock by assigning to it.
    OvHeader header([&now] { return now; });
    OverviewSnapshot s = OverviewDemo::make();
    // With a fixed time the header shows the snapshot's 14:40:31 and not the 09:05:07 its own
    // clock would give.
    s.liveClock = false;
    s.now = QDateTime(QDate(2026, 9, 30), QTime(14, 40, 31));
    header.show(s);
    header.QWidget::show();
    EXPECT_EQ(header.clock()->text(), QStringLiteral("อัปเดตสด · 14:40:31"));
    EXPECT_FALSE(header.clock()->ticking());

    s.liveClock = true;
    header.show(s);
    EXPECT_EQ(header.clock()->text(), QStringLiteral("อัปเดตสด · 09:05:07"));
    EXPECT_TRUE(header.clock()->ticking());
    now = now.addSecs(1);
    // Slightly longer than the one-second tick. The time was moved by exactly one second, so the
    // expected text is 09:05:08 however long the wait really takes.
    QTest::qWait(1100);
    EXPECT_EQ(header.clock()->text(), QStringLiteral("อัปเดตสด · 09:05:08"));
    header.hide();
    // A hidden header stops its timer, so it does not go on ticking unseen.
    EXPECT_FALSE(header.clock()->ticking());
}

TEST(OverviewHeader, KeyboardHintGoesFirstWhenShort)
{
    OvHeader header([] { return QDateTime::currentDateTime(); });
    header.show(OverviewDemo::make());
    header.resize(2000, 80);
    // Shown before the second resize, because Qt holds back the resize event of a hidden widget
    // until it is shown.
    header.QWidget::show();
    EXPECT_FALSE(header.hint()->isHidden());
    // Too narrow for both: the hint gives way and the clock stays. isHidden() is right here, since
    // it reads the flag that the header sets itself.
    header.resize(560, 80);
    EXPECT_TRUE(header.hint()->isHidden());
    EXPECT_FALSE(header.clock()->isHidden());
}

TEST(OverviewChecklist, CountsBarsAndClosingLine)
{
    ChecklistButton button;
    QList<OverviewSnapshot::CheckItem> items = OverviewDemo::make().checklist;
    button.show(items);
    EXPECT_EQ(button.countText(), QStringLiteral("ก่อนเริ่มงาน 3/3"));
    EXPECT_EQ(button.popoverTexts().last(), QStringLiteral("พร้อมเริ่มงานแล้ว"));
    // One open point lowers the count from 3/3 to 2/3 and changes the closing line from "ready" to
    // a call to fix the marked points.
    items[1].ok = false;
    button.show(items);
    EXPECT_EQ(button.countText(), QStringLiteral("ก่อนเริ่มงาน 2/3"));
    EXPECT_EQ(button.popoverTexts().last(), QStringLiteral("แก้ข้อสีส้มก่อนเริ่มถ่าย รูปจะขึ้นเว็บเองทุกใบ"));
    // An empty checklist counts as done: 0/0, with the heading and the "ready" line as the only
    // texts.
    button.show({});
    EXPECT_EQ(button.countText(), QStringLiteral("ก่อนเริ่มงาน 0/0"));
    EXPECT_EQ(button.popoverTexts(), (QStringList{QStringLiteral("ก่อนเริ่มงาน"), QStringLiteral("พร้อมเริ่มงานแล้ว")}));
}

TEST(OverviewRouteBand, FixLinksOpenThePluginHelp)
{
    QStringList fixes;
    OverviewActions a;
    a.showFix = [&fixes](const StatusSummary& s) { fixes.append(s.title); };
    RouteBand band(a);
    OverviewSnapshot s = OverviewDemo::make();
    s.route[0].fixLink = true;
    s.route[0].state = Health::State::warn;
    // The band is drawn in both arrangements and the step is fetched anew each time, so the link
    // must work in each: two clicks, two equal entries.
    for (const bool wide : {true, false}) {
        band.show(s, wide);
        band.steps()[0]->fixLink()->click();
    }
    EXPECT_EQ(fixes, (QStringList{QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์"), QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์")}));
    // Links join neighbouring stations, so there is one fewer than there are stations; the single
    // station below leaves none.
    EXPECT_EQ(band.links().size(), 3);
    s.route = {s.route[0]};
    band.show(s, false);
    EXPECT_TRUE(band.links().isEmpty());
    // A count of issues is named first. With none, the second argument decides: false gives the
    // "all normal" text, true an empty one, so nothing is claimed while something is still
    // unclear.
    EXPECT_EQ(RouteBand::pillText(2, false), QStringLiteral("2 จุดต้องแก้"));
    EXPECT_EQ(RouteBand::pillText(0, false), QStringLiteral("ปกติทุกจุด"));
    EXPECT_EQ(RouteBand::pillText(0, true), QString());
}

TEST(OverviewSystemCard, CameraListShowsThreeAndTheRest)
{
    OverviewSnapshot s = OverviewDemo::multi();
    SystemCard card{OverviewActions()};
    QList<FTPCameraRow> rows = s.camera->cameras;
    // Fills the list up to seven by repeating the last camera; the test depends on the number of
    // rows and not on what they say.
    while (rows.size() < 7)
        rows.append(rows.last());
    // Three cameras are listed and the rest are summed up in one line: 4 gives "+1", 7 gives "+4",
    // and exactly 3 needs no such line.
    for (const auto& [count, more] : {std::pair{3, QString()}, std::pair{4, QStringLiteral("+1 ตัว · ดูทั้งหมดในหน้า โหมด FTP")},
                                      std::pair{7, QStringLiteral("+4 ตัว · ดูทั้งหมดในหน้า โหมด FTP")}}) {
        s.camera->cameras = rows.mid(0, count);
        card.show(s, true);
        const QStringList texts = card.listTexts();
        // The summary line is counted among the texts, hence four entries for any number above
        // three.
        EXPECT_EQ(texts.size(), more.isEmpty() ? 3 : 4) << count;
        if (!more.isEmpty()) {
            EXPECT_EQ(texts.last(), more);
        }
    }
    // Without a studio name the card's subtitle falls back to the general text about sending
    // through the web.
    s.studioName.reset();
    card.show(s, false);
    EXPECT_EQ(SystemCard::sub(s), QStringLiteral("ส่งผ่านเว็บ"));
}

TEST(OverviewQRSheet, CopyAndSaveTheGuestLink)
{
    EventMeta meta;
    meta.code = QStringLiteral("demo26");
    meta.title = QStringLiteral("งาน 12/10 · 18:00");
    QStringList copied;
    QRSheet sheet(meta, QStringLiteral("https://gallery.example.com"), [&copied](const QString& t) { copied.append(t); });
    const QString link = Links::guest(QStringLiteral("https://gallery.example.com"), meta.code)->toString();
    EXPECT_EQ(sheet.link(), link);
    sheet.copyButton()->click();
    // The second click comes while the button already reads "copied"; it has to copy again and not
    // be ignored.
    sheet.copyButton()->click();
    EXPECT_EQ(copied, (QStringList{link, link}));
    EXPECT_TRUE(sheet.copied());
    EXPECT_EQ(sheet.copyButton()->text(), QStringLiteral("ก๊อปแล้ว"));

    // The saved picture decodes to the guest link.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("QR.png"));
    ASSERT_TRUE(sheet.write(png));
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // Decoding needs the zbarimg tool. Where it is not installed this part is skipped, and the
    // test still checks that the file could be written.
    if (!zbar.isEmpty()) {
        QProcess decode;
        // --raw leaves out the code type before the text, and trimmed() below removes the line
        // end, so the output can be compared with the bare link.
        decode.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        ASSERT_TRUE(decode.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(decode.readAllStandardOutput()).trimmed(), link);
    }
    // A failed write says so instead of passing in silence.
    EXPECT_FALSE(sheet.write(dir.filePath(QStringLiteral("missing/QR.png"))));
    EXPECT_FALSE(sheet.message()->isHidden());
    EXPECT_TRUE(sheet.message()->text().startsWith(QStringLiteral("บันทึก QR ไม่สำเร็จ")));
}

TEST(OverviewQRSheet, NoLinkOffersNothingToCopy)
{
    EventMeta meta;
    // The blank makes this code unusable in an address, so no guest link can be built from it.
    meta.code = QStringLiteral("BAD CODE");
    QStringList copied;
    QRSheet sheet(meta, QStringLiteral("https://gallery.example.com"), [&copied](const QString& t) { copied.append(t); });
    EXPECT_TRUE(sheet.link().isEmpty());
    EXPECT_FALSE(sheet.copyButton()->isEnabled());
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    // Clicking a disabled button does nothing, so the clipboard callback is not reached and the
    // button keeps its first text.
    sheet.copyButton()->click();
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_FALSE(sheet.copied());
    EXPECT_EQ(sheet.copyButton()->text(), QStringLiteral("ก๊อปลิงก์แขก"));
}

// At the narrowest wide page and the widest narrow one, at every text size,
// the page takes its arrangement from the width its scroll view offers and
// nothing in it is cut or overlaps.
TEST(OverviewPageLayout, WideAndNarrowPagesFitAtEveryTextSize)
{
    for (const double size : PageGallery::sizes()) {
        UIScale::shared().setFactor(size);
        // The two widths are the neighbours of the limit: 1280 points is the first wide page and
        // 1279 the last narrow one, both multiplied by the text size.
        for (const int points : {1280, 1279}) {
            for (const QString& state : {QStringLiteral("cameras"), QStringLiteral("strips"), QStringLiteral("empty")}) {
                OverviewPage page;
                page.resize(800, 600);
                page.QWidget::show();
                page.show(PageGallery::overviewDemo(state));
                QApplication::processEvents();
                // Tall enough for no scroll bar, then as wide as asked.
                const double px = points * size;
                // Rounding goes away from the limit on either side. At a size of 1.15, for
                // example, 1279 points are 1470.85 pixels and become 1470; rounding up could bring
                // a narrow page closer to the wide arrangement.
                page.resize(static_cast<int>(points == 1280 ? std::ceil(px) : std::floor(px)), 8000);
                // A new arrangement can post further layout events while the first are handled, so
                // one round may leave the page half settled.
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                const QString name = QStringLiteral("%1 at %2 × %3").arg(state).arg(points).arg(size);
                // Checked before the layout, so that a pass for the fit is known to belong to the
                // arrangement this width is meant to produce.
                EXPECT_EQ(page.shownGeometry().wide, points == 1280) << name.toStdString();
                const QStringList problems = LayoutCheck::all(&page);
                EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << "\n" << problems.join(u'\n').toStdString();
            }
        }
    }
    // The scale is shared by the process. The checks above do not leave the test when they fail,
    // so this line is reached and later tests start from 1.0.
    UIScale::shared().setFactor(1.0);
}

/*
 * Checks how limits, usage, banners and report states turn into Thai text, colours, buttons and
 * calls. Text and colour rules are called as static functions on plain values, while widget tests
 * show a value, look through the widget's children for what is visible and click it. The action
 * tests run StudioUI against a Recorder whose callbacks append to one list, then compare that list
 * and the tab left in UIState. Expected strings are written out in full, so a change of wording
 * has to be made here too. The widgets need a QApplication to exist before they are constructed.
 */
#include "core/Fmt.h"
#include "core/UIState.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/HLine.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/window/SendReportButton.h"
#include "ui/window/StudioBannerView.h"
#include "ui/window/StudioFmt.h"
#include "ui/window/StudioSample.h"
#include "ui/window/StudioStatusCard.h"
#include "ui/window/StudioUI.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Sizes are powers of two although the texts say MB and GB: 1073741824 bytes print as "1.0 GB".
constexpr qint64 GiB = 1073741824LL;
constexpr qint64 MiB = 1048576LL;

TEST(StudioFmt, BytesDaysJobsAndQuota)
{
    // The unit is chosen before rounding, so one byte under a GiB prints as "1024 MB" and not as
    // "1.0 GB". Negative sizes count as zero. Small GB values keep one decimal (9.5), larger ones
    // round to whole numbers: 10.4 gives 10 and 12.6 gives 13.
    const std::vector<std::pair<qint64, QString>> bytes{
        {-5, "0 MB"},
        {0, "0 MB"},
        {300 * MiB, "300 MB"},
        {GiB - 1, "1024 MB"},
        {GiB, "1.0 GB"},
        {GiB * 3 / 2, "1.5 GB"},
        {2 * GiB, "2.0 GB"},
        {GiB * 19 / 2, "9.5 GB"},
        {static_cast<qint64>(10.4 * GiB), "10 GB"},
        {static_cast<qint64>(12.6 * GiB), "13 GB"},
    };
    for (const auto& [n, text] : bytes)
        EXPECT_EQ(Fmt::bytes(n), text) << n;

    // A count of zero or below means "no limit" and is replaced by the word for it, never printed
    // as a number.
    EXPECT_EQ(StudioFmt::days(0), QStringLiteral("ไม่จำกัด"));
    EXPECT_EQ(StudioFmt::days(60), QStringLiteral("60 วัน"));
    EXPECT_EQ(StudioFmt::jobs(-1), QStringLiteral("ไม่จำกัด"));
    EXPECT_EQ(StudioFmt::jobs(60), QStringLiteral("60 งาน"));

    // Only maxBytes is set here, so the 60 jobs in the expected text come from the default of
    // StudioLimits.
    StudioLimits limits;
    limits.maxBytes = 25 * GiB;
    EXPECT_EQ(StudioFmt::quota(limits), QStringLiteral("25 GB · 60 งาน"));
    // Each limit drops out by itself: zero jobs leaves the 25 GB standing, and zero bytes below
    // leaves the 60 jobs.
    limits.maxJobs = 0;
    EXPECT_EQ(StudioFmt::quota(limits), QStringLiteral("25 GB · ไม่จำกัด"));
    limits.maxBytes = 0;
    limits.maxJobs = 60;
    EXPECT_EQ(StudioFmt::quota(limits), QStringLiteral("พื้นที่ไม่จำกัด · 60 งาน"));
    // The flag outranks the numbers: maxJobs is still 60 at this point, yet both halves read as
    // unlimited.
    limits.unlimited = true;
    EXPECT_EQ(StudioFmt::quota(limits), QStringLiteral("พื้นที่ ไม่จำกัด · งาน ไม่จำกัด"));
}

// Builds a banner with fixed title and detail, so that a test varies just level, actions and kind.
// The id is taken from the kind's key, which keeps the two consistent.
StudioBannerItem bannerWith(LightLevel level, QList<BannerAction> actions,
                            StudioBannerKind kind = StudioBannerKind::of(StudioBannerKind::Case::captive))
{
    StudioBannerItem item;
    item.kind = kind;
    item.level = level;
    item.title = QStringLiteral("ส่งรูปไม่ได้มา 12 นาที (รอส่ง 148 รูป)");
    item.detail = QStringLiteral("รูปรอในเครื่อง");
    item.actions = std::move(actions);
    item.id = kind.key();
    return item;
}

// Collects the buttons at any depth that are not hidden inside root. isVisibleTo asks whether a
// button would show if root were shown, so the answer does not depend on root being on screen.
QList<OvButton*> visibleButtons(QWidget* root)
{
    QList<OvButton*> out;
    for (auto* b : root->findChildren<OvButton*>())
        if (b->isVisibleTo(root))
            out.append(b);
    return out;
}

// Counts close buttons by the same visibility rule; each bool adds 0 or 1.
int visibleCloseButtons(QWidget* root)
{
    int n = 0;
    for (auto* b : root->findChildren<CloseButton*>())
        n += b->isVisibleTo(root);
    return n;
}

TEST(StudioBanner, ColourLabelsAndButtonsFollowTheItem)
{
    using A = BannerAction::Case;
    // For this kind the colour ignores the level: ok and bad both come out yellow. The captive
    // kind below does follow its level, with warn giving orange.
    const auto appOlder = StudioBannerKind::appOlder(QStringLiteral("2026.10.07"), std::nullopt);
    EXPECT_EQ(StudioBannerView::color(bannerWith(LightLevel::ok, {}, appOlder)), Palette::yellow());
    EXPECT_EQ(StudioBannerView::color(bannerWith(LightLevel::bad, {}, appOlder)), Palette::yellow());
    EXPECT_EQ(StudioBannerView::color(bannerWith(LightLevel::warn, {})), Palette::orange());
    EXPECT_EQ(StudioBannerView::symbol(StudioBannerKind::Case::captive), QStringLiteral("wifi.exclamationmark"));
    EXPECT_EQ(StudioBannerView::label(BannerAction::of(A::copyReport))->second, QStringLiteral("ก๊อปรายงาน (วางใน LINE)"));
    // These two actions have no label and so get no labelled button. The table below shows the
    // difference between them: dismiss brings the close button, none brings nothing.
    EXPECT_FALSE(StudioBannerView::label(BannerAction::of(A::dismiss)));
    EXPECT_FALSE(StudioBannerView::label(BannerAction::of(A::none)));

    // One banner and what must be visible for it. The buttons field counts labelled buttons only;
    // the close button is tracked apart in close.
    struct Case {
        LightLevel level;
        QList<BannerAction> actions;
        int buttons;
        bool firstPrimary;
        bool close;
    };
    // The first button is primary at level bad and plain at warn, as the two openBrowser rows
    // show. In rows with buttons the labelled action has to stand first, because the loop reads
    // the label and the expected click from actions.first().
    const std::vector<Case> cases{
        {LightLevel::bad, {BannerAction::of(A::dismiss)}, 0, false, true},
        {LightLevel::bad, {BannerAction::of(A::none)}, 0, false, false},
        {LightLevel::bad, {BannerAction::of(A::openBrowser), BannerAction::of(A::dismiss)}, 1, true, true},
        {LightLevel::warn, {BannerAction::of(A::openBrowser), BannerAction::of(A::dismiss)}, 1, false, true},
        {LightLevel::bad, {BannerAction::of(A::sendReport), BannerAction::of(A::showPreflight)}, 2, true, false},
    };
    // Declared outside the loops because each view's callback holds a reference to it.
    QList<BannerAction> pressed;
    // Every case runs in both layouts, since the same buttons must appear whether the banner is
    // wide or narrow.
    for (const bool wide : {true, false}) {
        for (const Case& c : cases) {
            StudioBannerView view([&pressed](const BannerAction& a) { pressed.append(a); });
            view.show(bannerWith(c.level, c.actions));
            view.resize(wide ? 1400 : 320, 200);
            view.setVisible(true);
            // Stops the test if the width did not give the intended layout; the separator check
            // further down depends on it.
            ASSERT_EQ(view.isWide(), wide);
            const QList<OvButton*> buttons = visibleButtons(&view);
            // A wrong count ends the test here, so buttons.first() below is not reached with an
            // empty list.
            ASSERT_EQ(buttons.size(), c.buttons);
            if (c.buttons) {
                EXPECT_EQ(buttons.first()->text(), StudioBannerView::label(c.actions.first())->second);
                EXPECT_EQ(buttons.first()->isPrimary(), c.firstPrimary);
            }
            EXPECT_EQ(visibleCloseButtons(&view), c.close ? 1 : 0);
            if (!wide) {
                // The rule above the buttons only where there are buttons.
                int rules = 0;
                for (auto* rule : view.findChildren<HLine*>())
                    rules += rule->isVisibleTo(&view);
                EXPECT_EQ(rules, c.buttons ? 1 : 0);
            }
            if (c.buttons) {
                // The list is shared by all cases. Without clearing it, the click of an earlier
                // case would still be in it and the comparison with a single action would fail.
                pressed.clear();
                buttons.first()->click();
                EXPECT_EQ(pressed, QList<BannerAction>{c.actions.first()});
            }
        }
    }
}

// Resizes one and the same view from 1400 to 300, which shows that the layout is decided again on
// resize and not just when the item is shown.
TEST(StudioBanner, TurnsNarrowWhenTheRowDoesNotFitAndEmptyDetailLeavesNoLine)
{
    using A = BannerAction::Case;
    StudioBannerView view([](const BannerAction&) {});
    StudioBannerItem item = bannerWith(LightLevel::bad, {BannerAction::of(A::sendReport), BannerAction::of(A::showPreflight)});
    // With no detail the title must be the single visible TextLabel; an empty label left in place
    // would raise the count to 2.
    item.detail.clear();
    view.show(item);
    view.setVisible(true);
    view.resize(1400, 200);
    EXPECT_TRUE(view.isWide());
    view.resize(300, 200);
    EXPECT_FALSE(view.isWide());
    int texts = 0;
    for (auto* label : view.findChildren<TextLabel*>())
        texts += label->isVisibleTo(&view);
    EXPECT_EQ(texts, 1);
}

// Returns a studio record of its own for each call, so a test may change fields freely. The result
// of make is dereferenced directly, so args must be ones that yield a record.
StudioInfo sample(StudioSample::Args args = {})
{
    return *StudioSample::make(args);
}

TEST(StudioCard, RowsReasonUsageAndBar)
{
    StudioSample::Args args;
    // With the contact emptied, the quota is the last of the three rows, which the check on
    // rows.last() relies on.
    args.contact.clear();
    StudioInfo s = sample(args);
    // This is 1.8 GiB cut to whole bytes: 1.8 * 1073741824 = 1932735283.2. The unlimited case at
    // the end prints it as 1.8 GB.
    EXPECT_EQ(s.usageBytes, 1932735283);
    auto rows = StudioStatusCard::rows(s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.first().first, QStringLiteral("สถานะ"));
    EXPECT_EQ(rows.last().second, QStringLiteral("25 GB · 60 งาน"));

    // A device state and the text it gives; an empty text means that the card has no device row.
    struct Device {
        StudioDevice device;
        std::optional<QString> text;
    };
    // The two numbers are the allowed devices and those in use. An unknown use counts as 0
    // ("0/3"), while an unknown maximum gives no text even with 2 in use. For a refused device the
    // reason decides: "revoked" gives its own words although 3 of 3 are taken.
    const std::vector<Device> devices{
        {{true, {}, 3, std::nullopt}, QStringLiteral("0/3")},
        {{true, {}, 3, 2}, QStringLiteral("2/3")},
        {{true, {}, std::nullopt, 2}, std::nullopt},
        {{false, QStringLiteral("revoked"), 3, 3}, QStringLiteral("ถูกเพิกถอน")},
        {{false, QStringLiteral("limit"), 2, 2}, QStringLiteral("ครบ 2 เครื่อง")},
        // A refusal for another reason is no full device list.
        {{false, QStringLiteral("unknown_device"), 2, 1}, QStringLiteral("เว็บไม่เห็นเลขเครื่องนี้")},
    };
    for (const Device& d : devices) {
        s.device = d.device;
        EXPECT_EQ(StudioStatusCard::deviceText(s), d.text);
        // The device row, when there is one, comes last, after the quota; without a text the last
        // row must be something else.
        EXPECT_EQ(StudioStatusCard::rows(s).last().first == QStringLiteral("เครื่อง"), d.text.has_value());
    }

    // A reason alone shows nothing. It appears once the status is paused, and an empty reason
    // hides it again even then.
    s.reason = QStringLiteral("ค้างชำระ");
    EXPECT_FALSE(StudioStatusCard::reasonText(s));
    s.status = StudioStatus::paused;
    EXPECT_EQ(StudioStatusCard::reasonText(s), QStringLiteral("เหตุผลจากแอดมิน: ค้างชำระ"));
    s.reason = QString();
    EXPECT_FALSE(StudioStatusCard::reasonText(s));

    using T = StudioStatusCard::BarTone;
    // Usage as a share of the limit, with the bar length and tone expected for it.
    struct Usage {
        double ratio;
        double fill;
        T tone;
    };
    // The fill stops at 1 while the tone follows the real share: 1.3 times the limit draws a full
    // red bar. 0.8 is already orange and 0.95 already red.
    for (const Usage& u : std::vector<Usage>{{0.5, 0.5, T::accent}, {0.8, 0.8, T::orange}, {0.95, 0.95, T::red}, {1.3, 1, T::red}}) {
        s.usageBytes = static_cast<qint64>(u.ratio * s.limits.maxBytes);
        const auto bar = StudioStatusCard::bar(s);
        ASSERT_TRUE(bar);
        // Compared with a tolerance because the usage was cut to whole bytes, so the share may
        // differ slightly from the ratio it was made from.
        EXPECT_NEAR(bar->first, u.fill, 1e-9);
        EXPECT_EQ(bar->second, u.tone) << u.ratio;
    }
    s.usageBytes = 2 * GiB;
    EXPECT_EQ(StudioStatusCard::usageTexts(s),
              (QStringList{"ใช้พื้นที่ 2.0 GB / 25 GB", "งานที่เปิด 3 / 60", "ไฟล์ละไม่เกิน 30 MB"}));
    // Zero means no space limit, so there is no share to draw: the bar goes away and the text
    // loses its "/ 25 GB" part.
    s.limits.maxBytes = 0;
    EXPECT_FALSE(StudioStatusCard::bar(s));
    EXPECT_EQ(StudioStatusCard::usageTexts(s).first(), QStringLiteral("ใช้พื้นที่ 2.0 GB"));

    // The unlimited flag must have the same effect on the bar, and the job line drops its "/ 60"
    // as well. The contact is still empty in args.
    args.unlimited = true;
    const StudioInfo unlimited = sample(args);
    EXPECT_FALSE(StudioStatusCard::bar(unlimited));
    EXPECT_EQ(StudioStatusCard::usageTexts(unlimited).mid(0, 2),
              (QStringList{"ใช้พื้นที่ 1.8 GB · ไม่จำกัด", "งานที่เปิด 3"}));
}

TEST(StudioCard, ShowsTheRecordsRowsAndPills)
{
    StudioSample::Args args;
    args.unlimited = true;
    StudioStatusCard card;
    card.show(sample(args));
    QStringList texts;
    for (auto* label : card.findChildren<TextLabel*>())
        if (label->isVisibleTo(&card))
            texts.append(label->text());
    // QStringList::contains compares whole entries, so these look for a label with exactly this
    // text. The last check therefore rules out the caption of a device row, not a longer text that
    // has the word in it.
    EXPECT_TRUE(texts.contains(QStringLiteral("สตูดิโอ: สตูดิโอตัวอย่าง · พร้อมส่งรูป")));
    EXPECT_TRUE(texts.contains(QStringLiteral("พื้นที่ ไม่จำกัด · งาน ไม่จำกัด")));
    EXPECT_FALSE(texts.contains(QStringLiteral("เครื่อง")));
}

TEST(SendReport, ButtonAndStatusFollowTheState)
{
    int sends = 0;
    SendReportButton button([&sends] { ++sends; });
    auto* push = button.findChild<OvButton*>();

    // While a report is on its way the button is disabled and carries the progress text; the
    // status line repeats that text without a colour of its own.
    button.show(ReportSendState::sending());
    EXPECT_FALSE(push->isEnabled());
    EXPECT_EQ(push->text(), QStringLiteral("กำลังส่ง…"));
    EXPECT_EQ(SendReportButton::statusText(ReportSendState::sending())->first, QStringLiteral("กำลังส่ง…"));
    EXPECT_FALSE(SendReportButton::statusText(ReportSendState::sending())->second);

    // The same widget is reused, so idle has to undo the disabling done by the sending state
    // before the click can count.
    button.show(ReportSendState::idle());
    EXPECT_TRUE(push->isEnabled());
    push->click();
    EXPECT_EQ(sends, 1);
    EXPECT_FALSE(SendReportButton::statusText(ReportSendState::idle()));

    // An empty failure message falls back to a general text asking to try again; a message that is
    // given is shown unchanged.
    const auto failed = SendReportButton::statusText(ReportSendState::failed({}));
    EXPECT_EQ(failed->first, QStringLiteral("ส่งรายงานไม่สำเร็จ ลองใหม่"));
    EXPECT_EQ(failed->second, Palette::orange());
    EXPECT_EQ(SendReportButton::statusText(ReportSendState::failed(QStringLiteral("เน็ตหลุด")))->first,
              QStringLiteral("เน็ตหลุด"));
    // The time is printed as two-digit hours and minutes, so 9:05 becomes "09:05".
    const auto sent = SendReportButton::statusText(ReportSendState::sent(QDateTime(QDate(2026, 10, 7), QTime(9, 5))));
    EXPECT_EQ(sent->first, QStringLiteral("ส่งรายงานให้แอดมินแล้ว 09:05"));
    EXPECT_EQ(sent->second, Palette::green());
}

// Records what the banner actions asked of the desktop and the runtime.
struct Recorder {
    // One list for desktop and runtime calls, so that their order can be checked too, such as
    // "confirm" before "logout".
    QStringList calls;
    // What the confirmation question returns; false plays a user who declines.
    bool answer = true;
    ReportSendState report;

    // The callbacks capture this, so the recorder must outlive the StudioUI that holds them and
    // must not be moved meanwhile.
    StudioUI::Desk desk()
    {
        return {[this](const QUrl& url) { calls.append("open " + url.toString()); },
                [this] {
                    calls.append("confirm");
                    return answer;
                }};
    }
    StudioUI::Runtime runtime()
    {
        StudioUI::Runtime r;
        r.logout = [this] { calls.append("logout"); };
        // Reads the member at the time of the call, so a state set after runtime() was built is
        // still seen.
        r.reportState = [this] { return report; };
        r.sendReport = [this] { calls.append("send"); };
        r.dismiss = [this](const StudioBannerKind& k) { calls.append("dismiss " + k.key()); };
        r.reopenAgreement = [this] { calls.append("agreement"); };
        r.copyReport = [this] { calls.append("copy"); };
        return r;
    }
};

TEST(BannerActions, EachActionDoesItsOneThing)
{
    using A = BannerAction::Case;
    const StudioBannerItem item = bannerWith(LightLevel::bad, {});
    // The tab field is the tab after the action. Each run starts on Tab::sync, so that value means
    // the action did not switch.
    struct Case {
        BannerAction action;
        bool withRuntime;
        bool answer;
        ReportSendState report;
        QStringList calls;
        Tab tab;
    };
    const QString dismissed = "dismiss " + item.kind.key();
    // Leaving the studio asks first: a refusal stops after "confirm", and without a runtime the
    // question is not even asked. A report already being sent is not sent again. Opening a page,
    // the preflight tab and the overview tab work without a runtime; reviewAgreement then switches
    // the tab but makes no call.
    const std::vector<Case> cases{
        {BannerAction::openDownload(QUrl("https://studio.example/dl")), true, true, {}, {"open https://studio.example/dl"}, Tab::sync},
        // Only web addresses leave the application.
        {BannerAction::openDownload(QUrl("file:///tmp/app.run")), true, true, {}, {}, Tab::sync},
        {BannerAction::openDownload(QUrl("javascript:alert(1)")), true, true, {}, {}, Tab::sync},
        {BannerAction::of(A::none), true, true, {}, {}, Tab::sync},
        {BannerAction::of(A::openBrowser), false, true, {}, {"open " + StudioUI::hotspotURL().toString()}, Tab::sync},
        {BannerAction::of(A::reenterCode), true, true, {}, {"confirm", "logout"}, Tab::overview},
        {BannerAction::of(A::reenterCode), true, false, {}, {"confirm"}, Tab::sync},
        {BannerAction::of(A::reenterCode), false, true, {}, {}, Tab::sync},
        {BannerAction::of(A::sendReport), true, true, {}, {"send"}, Tab::sync},
        {BannerAction::of(A::sendReport), true, true, ReportSendState::sending(), {}, Tab::sync},
        {BannerAction::of(A::showPreflight), false, true, {}, {}, Tab::preflight},
        {BannerAction::of(A::dismiss), true, true, {}, {dismissed}, Tab::sync},
        {BannerAction::of(A::reviewAgreement), true, true, {}, {"agreement"}, Tab::overview},
        {BannerAction::of(A::reviewAgreement), false, true, {}, {}, Tab::overview},
        {BannerAction::of(A::copyReport), true, true, {}, {"copy"}, Tab::sync},
        {BannerAction::of(A::copyReport), false, true, {}, {}, Tab::sync},
    };
    for (const Case& c : cases) {
        // A new recorder and state for each case keep calls and tabs from carrying over to the
        // next one.
        Recorder rec;
        rec.answer = c.answer;
        rec.report = c.report;
        UIState ui({});
        ui.setTab(Tab::sync);
        StudioUI studio(rec.desk(), c.withRuntime ? std::optional(rec.runtime()) : std::nullopt, ui);
        studio.perform(c.action, item);
        EXPECT_EQ(rec.calls, c.calls) << static_cast<int>(c.action.kind) << " " << c.action.url.toString().toStdString();
        EXPECT_EQ(ui.tab(), c.tab) << static_cast<int>(c.action.kind);
    }

    // A close button without its banner dismisses nothing.
    Recorder rec;
    UIState ui({});
    // Dismissing needs the banner's kind to name what is dismissed. With no item there is none, so
    // the runtime is not called although it is present.
    StudioUI(rec.desk(), rec.runtime(), ui).perform(BannerAction::of(A::dismiss), std::nullopt);
    EXPECT_TRUE(rec.calls.isEmpty());
}

TEST(BannerActions, ManualOpensATopicOrAQuestionOfTheFAQ)
{
    UIState ui({});
    // Leftovers of an earlier visit, set so that their removal can be seen: a kept search or
    // question would compete with the requested topic.
    ui.setManualQuery(QStringLiteral("wifi"));
    ui.setManualFAQ(QStringLiteral("old"));
    StudioUI::openManual(QStringLiteral("ftpcam"), ui);
    EXPECT_EQ(ui.tab(), Tab::manual);
    EXPECT_EQ(ui.manualTopic(), QStringLiteral("ftpcam"));
    EXPECT_FALSE(ui.manualFAQ());
    EXPECT_TRUE(ui.manualQuery().isEmpty());

    // Any other id is a question, opened on the troubleshooting topic.
    StudioUI::openManual(QStringLiteral("captive"), ui);
    EXPECT_EQ(ui.manualTopic(), QStringLiteral("fix"));
    EXPECT_EQ(ui.manualFAQ(), QStringLiteral("captive"));
}

} // namespace

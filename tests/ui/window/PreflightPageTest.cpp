/*
 * These tests drive the pre-event check page, its status lights and the tray wording through plain
 * data. Each page test builds a PreflightPageSnapshot, often from a named demo, hands it to the
 * page and reads back the label texts, so nothing has to appear on a real screen. One page gets
 * several snapshots in a row, and widget pointers taken at the start are reused, so the page must
 * update its widgets in place. The static helpers that choose titles, details and colours are also
 * called directly with reports made by hand. The last test compares wording across the page's
 * reminders, a banner and the manual.
 */
#include "tools/StudioBanner.h"
#include "tools/manual/ManualSearch.h"
#include "ui/kit/HLine.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/window/PreflightLight.h"
#include "ui/window/PreflightPage.h"
#include "ui/window/PreflightRow.h"

#include <gtest/gtest.h>

namespace {

// Works on a root that was never shown, because isVisibleTo asks only whether a child would be
// visible if the root were. The list follows the order of the child widgets, which the exact list
// comparisons below depend on.
QStringList shownTexts(QWidget* root)
{
    QStringList out;
    for (auto* label : root->findChildren<TextLabel*>())
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            out.append(label->text());
    return out;
}

// The run button changes its text with the state, so it is found by ruling out both texts of the
// send-report button. A third button on the page, or a new text on the send button, could make
// this return the wrong one.
OvButton* runButton(QWidget* page)
{
    for (auto* b : page->findChildren<OvButton*>())
        if (b->text() != QStringLiteral("ส่งรายงานให้แอดมิน") && b->text() != QStringLiteral("กำลังส่ง…"))
            return b;
    return nullptr;
}

TEST(PreflightPage, RunButtonFollowsTheRunAndTheReport)
{
    int runs = 0;
    PreflightPage page({[&runs] { ++runs; }, [] {}});
    OvButton* run = runButton(&page);

    page.show(PreflightPageSnapshot::demo(QStringLiteral("fresh")));
    EXPECT_EQ(run->text(), QStringLiteral("เริ่มตรวจ"));
    EXPECT_TRUE(run->isPrimary());
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("ยังไม่ได้ตรวจ — กด เริ่มตรวจ ด้านบน")));
    run->click();
    EXPECT_EQ(runs, 1);

    // This snapshot already holds a finished report, so setting running on it gives a repeat check
    // rather than a first one.
    PreflightPageSnapshot s = PreflightPageSnapshot::demo(QStringLiteral("ready"));
    s.running = true;
    page.show(s);
    EXPECT_EQ(run->text(), QStringLiteral("กำลังตรวจ…"));
    EXPECT_FALSE(run->isEnabled());
    // The previous rows stay while the new check runs; the lights go grey.
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("แอพ")));
    // The count matches whole strings, so only labels with exactly this text are counted.
    EXPECT_EQ(shownTexts(&page).count(QStringLiteral("กำลังตรวจ…")), 2);
    // A press that slips through while running starts nothing.
    run->setEnabled(true);
    // click() does nothing on a disabled button. Enabling it first lets the press through, so the
    // count staying at 1 depends on the page's own handling and not on the button state.
    run->click();
    EXPECT_EQ(runs, 1);

    s.running = false;
    page.show(s);
    EXPECT_EQ(run->text(), QStringLiteral("ตรวจอีกครั้ง"));
    EXPECT_FALSE(run->isPrimary());
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("ตรวจล่าสุด 09:41")));

    // The report itself is still there but has no rows to keep on screen, so a running check shows
    // the waiting sentence instead.
    s.report->items.clear();
    s.running = true;
    page.show(s);
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("กำลังตรวจทีละข้อ ใช้เวลาไม่เกิน 1 นาที…")));
}

TEST(PreflightPage, RowsRulesAndFixes)
{
    PreflightPage page({[] {}, [] {}});
    const PreflightPageSnapshot s = PreflightPageSnapshot::demo(QStringLiteral("problems"));
    page.show(s);
    int rules = 0;
    // Other HLine widgets may exist on the page, so only visible ones sharing a parent with the
    // first row count. The demo must have at least one row, or findChild gives null here. With
    // three rows the expected total is 1 + 3 - 1 = 3.
    for (auto* rule : page.findChildren<HLine*>())
        rules += rule->isVisibleTo(&page) && rule->parentWidget() == page.findChild<PreflightRow*>()->parentWidget();
    // The section's own rule under its title, then one between each two rows.
    EXPECT_EQ(rules, 1 + s.report->items.size() - 1);
    const QStringList texts = shownTexts(&page);
    // An ok row never shows its fix; info shows it in the secondary colour.
    EXPECT_FALSE(texts.contains(QStringLiteral("ไม่ต้องทำอะไร")));
    EXPECT_TRUE(texts.contains(QStringLiteral("เปิดได้ในหน้า ตั้งค่า")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ดูแถวสีแดง/ส้มด้านล่าง")));
    // Bad and warn give a colour to compare, while the result for info tests false, which leaves
    // the row to use its default.
    EXPECT_EQ(PreflightRow::fixColor(PreflightLevel::bad), Palette::red());
    EXPECT_EQ(PreflightRow::fixColor(PreflightLevel::warn), Palette::orange());
    EXPECT_FALSE(PreflightRow::fixColor(PreflightLevel::info));
}

TEST(PreflightPage, LightroomLightExplainsTheFTPRouteOnlyWhenGreen)
{
    PreflightPageSnapshot s = PreflightPageSnapshot::demo(QStringLiteral("ready"));
    const QString ftp = QStringLiteral("ยังไม่ติดตั้ง · ส่งผ่าน FTP ตรง ไม่ใช้ Lightroom");
    EXPECT_EQ(PreflightPageSnapshot::lrDetail(s.report), ftp);

    PreflightPage page({[] {}, [] {}});
    page.show(s);
    EXPECT_TRUE(shownTexts(&page).contains(ftp));
    // Only the flag changes and the plug-in row keeps its detail, so the light must take its
    // result from the flag and drop the FTP text once it is not green.
    s.report->lightroomReady = false;
    page.show(s);
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel")));

    // Only the plug-in row counts.
    PreflightReport other = *s.report;
    // The change is made on a copy. Giving the plug-in row another id leaves the report without
    // one, so there is no detail to find even though the text is still in the list.
    for (PreflightItem& item : other.items)
        if (item.id == PreflightItem::ID::plugin)
            item.id = PreflightItem::ID::pluginLog;
    EXPECT_FALSE(PreflightPageSnapshot::lrDetail(other));
    EXPECT_FALSE(PreflightPageSnapshot::lrDetail(std::nullopt));
}

TEST(PreflightPage, WithoutThePluginTheRouteLightNamesNoPluginAndCanTurnGreen)
{
    // Labels and the tooltips of every visible widget.
    const auto namesPlugin = [](const QStringList& labels, QWidget* root = nullptr) {
        QStringList texts = labels;
        // findChildren leaves out the root itself, so its own tooltip is not looked at. Without a
        // root the loop runs over an empty list and only the labels are searched.
        for (auto* widget : root ? root->findChildren<QWidget*>() : QList<QWidget*>())
            if (widget->isVisibleTo(root))
                texts.append(widget->toolTip());
        // Returns the offending text rather than a bool, so a failed comparison with the empty
        // string prints what was found.
        for (const QString& text : texts)
            if (text.contains(QStringLiteral("ปลั๊กอิน")) || text.contains(QStringLiteral("Lightroom")))
                return text;
        return QString();
    };
    PreflightPage page({[] {}, [] {}});
    // The route light is the last one in child order. The pointer is used after every later show,
    // so adding a light behind it or rebuilding the lights would break this test.
    PreflightLight* route = page.findChildren<PreflightLight*>().last();

    PreflightPageSnapshot s;
    s.pluginCarried = false;
    page.show(s);
    EXPECT_TRUE(shownTexts(route).contains(QStringLiteral("ทางรับรูปพร้อม")));
    EXPECT_EQ(namesPlugin(shownTexts(&page), &page), QString());

    // The FTP direct route takes the photos: green, and it says so.
    page.show(PreflightPageSnapshot::demo(QStringLiteral("noplugin-ready")));
    // Comparing the whole list fixes the order, title before detail, and proves that the light
    // shows no other text.
    EXPECT_EQ(shownTexts(route), (QStringList{QStringLiteral("ทางรับรูปพร้อม"), QStringLiteral("ตู้รับไฟล์ FTP · เปิดอยู่ · ส่งเลย")}));
    EXPECT_EQ(namesPlugin(shownTexts(&page), &page), QString());

    // The job folder is missing with the FTP server off: red, naming the folder row.
    page.show(PreflightPageSnapshot::demo(QStringLiteral("noplugin-problems")));
    EXPECT_EQ(shownTexts(route),
              (QStringList{QStringLiteral("โฟลเดอร์ Vorbel_OUT ไม่ผ่าน"), QStringLiteral("ดูแถวสีแดง/ส้มด้านล่าง")}));
    EXPECT_EQ(namesPlugin(shownTexts(&page), &page), QString());

    // On the FTP direct route only the FTP server decides: red, naming the
    // FTP row, though the job folder is missing too.
    page.show(PreflightPageSnapshot::demo(QStringLiteral("noplugin-ftpdown")));
    EXPECT_EQ(shownTexts(route), (QStringList{QStringLiteral("ตู้รับไฟล์ FTP ไม่ผ่าน"), QStringLiteral("ดูแถวสีแดง/ส้มด้านล่าง")}));
    EXPECT_EQ(namesPlugin(shownTexts(&page), &page), QString());

    // Green on the job folder alone.
    PreflightPageSnapshot folder = PreflightPageSnapshot::demo(QStringLiteral("noplugin-problems"));
    for (PreflightItem& item : folder.report->items)
        if (item.id == PreflightItem::ID::folder)
            item = {item.id, item.title, QStringLiteral("พร้อม · แอพเฝ้าอยู่"), PreflightLevel::ok, {}};
    // The flag is a field separate from the rows, so the test sets both to describe a passed
    // folder.
    folder.report->lightroomReady = true;
    // The detail is the row's title, a separator and the row's own detail: "โฟลเดอร์ Vorbel_OUT"
    // and "พร้อม · แอพเฝ้าอยู่".
    EXPECT_EQ(PreflightPageSnapshot::routeDetail(folder.report), QStringLiteral("โฟลเดอร์ Vorbel_OUT · พร้อม · แอพเฝ้าอยู่"));
    page.show(folder);
    EXPECT_TRUE(shownTexts(route).contains(QStringLiteral("โฟลเดอร์ Vorbel_OUT · พร้อม · แอพเฝ้าอยู่")));

    // A build with the plug-in keeps its Lightroom light.
    page.show(PreflightPageSnapshot::demo(QStringLiteral("ready")));
    EXPECT_TRUE(shownTexts(route).contains(QStringLiteral("Lightroom พร้อม")));
}

TEST(PreflightLight, RedLightTitleNamesWhatFailed)
{
    using ID = PreflightItem::ID;
    using L = PreflightLevel;
    PreflightReport report;
    report.items = {{ID::code, QStringLiteral("รหัสเชิญ"), {}, L::ok, {}},
                    {ID::disk, QStringLiteral("พื้นที่ว่างในเครื่อง"), {}, L::bad, {}},
                    {ID::testUpload, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"), {}, L::bad, {}}};
    const QString fallback = QStringLiteral("รหัสยังไม่พร้อม");
    const QList<ID> code{ID::code, ID::testUpload};
    // The code row is in the wanted list but passed, and the disk row failed but is not in the
    // list. That leaves the test upload, whose title gets " ไม่ผ่าน" added.
    EXPECT_EQ(PreflightPageSnapshot::failedTitle(report, code, fallback), QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ ไม่ผ่าน"));
    // No row has this id, so nothing can be named and the fallback is used, as it is without a
    // report.
    EXPECT_EQ(PreflightPageSnapshot::failedTitle(report, {ID::plugin}, fallback), fallback);
    EXPECT_EQ(PreflightPageSnapshot::failedTitle(std::nullopt, code, fallback), fallback);

    PreflightLight light({QStringLiteral("รหัสพร้อม"), QStringLiteral("ok"), QStringLiteral("bad"), QStringLiteral("key.fill")});
    light.setBadTitle(QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ ไม่ผ่าน"));
    light.set(false, false);
    EXPECT_TRUE(shownTexts(&light).contains(QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ ไม่ผ่าน")));
    EXPECT_FALSE(shownTexts(&light).contains(QStringLiteral("รหัสพร้อม"))) << "a red card never claims to be ready";
    // The bad title set earlier is still stored, but a green result must bring back the ready
    // title.
    light.set(true, false);
    EXPECT_TRUE(shownTexts(&light).contains(QStringLiteral("รหัสพร้อม")));
}

TEST(PreflightLight, LineAndColourByResult)
{
    const PreflightLight::Texts t{QStringLiteral("รหัสพร้อม"), QStringLiteral("ok"), QStringLiteral("bad"), QStringLiteral("key.fill")};
    EXPECT_EQ(PreflightLight::line(t, std::nullopt, false), QStringLiteral("ยังไม่ได้ตรวจ"));
    // Running wins over an earlier result: the same false gives the checking line here and the bad
    // line once running is off.
    EXPECT_EQ(PreflightLight::line(t, false, true), QStringLiteral("กำลังตรวจ…"));
    EXPECT_EQ(PreflightLight::line(t, false, false), QStringLiteral("bad"));
    EXPECT_EQ(PreflightLight::line(t, true, false), QStringLiteral("ok"));

    PreflightLight light(t);
    light.set(false, false);
    // The line is the last label in the light. If the bad text is not shown the pointer stays
    // null, and the assertion below ends the test before it is used.
    auto* line = shownTexts(&light).contains(QStringLiteral("bad")) ? light.findChildren<TextLabel*>().last() : nullptr;
    ASSERT_TRUE(line);
    EXPECT_EQ(line->palette().color(QPalette::WindowText), Palette::red());
    // The result is still false, so only the running state can take the red away. The label
    // pointer from before is read again, so the light must recolour the same label.
    light.set(false, true);
    EXPECT_NE(line->palette().color(QPalette::WindowText), Palette::red());
}

// The tray has one name wherever a text says where the application's icon
// is: "ถาดระบบ", the manual's word, never a status bar or the menu bar.
TEST(TrayWord, EveryTextCallsTheTrayAsTheManualDoes)
{
    const QString tray = QStringLiteral("ถาดระบบ");
    const QStringList otherWords{QStringLiteral("แถบสถานะ"), QStringLiteral("แถบเมนู"), QStringLiteral("เมนูบาร์"),
                                 QStringLiteral("menu bar"), QStringLiteral("status bar")};
    const StudioBannerItem twoCopies =
        StudioBannerItem::make(StudioBannerKind::of(StudioBannerKind::Case::otherInstance), std::nullopt, false);
    const struct {
        const char* where;
        QStringList texts;
    } places[] = {
        {"the pre-event reminders", PreflightPage::reminderLines()},
        {"the banner of a second running copy", {twoCopies.title, twoCopies.detail}},
    };
    for (const auto& p : places) {
        // The texts of one place are joined, so the tray word has to appear once per place and not
        // in each text, while a forbidden word is caught in any of them.
        const QString all = p.texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(tray)) << p.where << ": " << all.toStdString();
        for (const QString& word : otherWords)
            EXPECT_FALSE(all.contains(word, Qt::CaseInsensitive)) << p.where << ": " << all.toStdString();
    }
    // The manual of either build: its search finds the word, and none of the others.
    for (const bool carried : {false, true}) {
        // Both values of carried are searched, since the manual's content may depend on it.
        EXPECT_FALSE(Manual::search(tray, carried).isEmpty()) << "the manual, plug-in carried: " << carried;
        for (const QString& word : otherWords)
            EXPECT_TRUE(Manual::search(word, carried).isEmpty())
                << "the manual, plug-in carried: " << carried << ": " << word.toStdString();
    }
}

} // namespace

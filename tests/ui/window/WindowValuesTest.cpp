/*
 * Checks the values behind the window's pages and menu without building a window: state words and
 * lights, menu items, plug-in hints, folder texts, path shortening and the minimum width. The
 * tests mostly run tables of inputs and expected results through static functions, or fill a
 * SettingsPageSnapshot and ask it for a text. They share no state, so they can run in any order.
 * Missing values matter throughout, because an absent version, name or result gives a different
 * text from one that is present.
 */
#include "ui/window/FolderActions.h"
#include "ui/window/MainWindow.h"
#include "ui/window/MenuModel.h"
#include "ui/window/SettingsPageAdapter.h"
#include "ui/window/SettingsPageSnapshot.h"
#include "ui/window/StudioTexts.h"
#include "ui/window/SyncPageAdapter.h"
#include "ui/window/WebSyncInfo.h"

#include <gtest/gtest.h>

namespace {

// Word and light come from two separate functions, so both are checked for each state, to keep a
// state from getting a fitting word with the wrong light.
TEST(StudioTexts, UploaderStatesHaveTheirWordAndLight)
{
    using H = Health::State;
    struct Case {
        UploaderState state;
        QString text;
        H health;
    };
    // A missing key is "unknown" and not a warning. Offline, backoff and webNotReady warn, while
    // captive, deviceLimit and termsRequired are bad. The captive text holds a non-breaking hyphen
    // (U+2011); an ordinary hyphen looks alike but fails the comparison.
    const std::vector<Case> cases{
        {UploaderState::idle, "พร้อมส่ง", H::ok},
        {UploaderState::running, "กำลังส่ง", H::ok},
        {UploaderState::noKey, "ยังไม่ได้ใส่รหัส", H::unknown},
        {UploaderState::closing, "กำลังปิดใช้งาน", H::warn},
        {UploaderState::captive, QStringLiteral("ติด Wi\u2011Fi โรงแรม"), H::bad},
        {UploaderState::offline, "ต่อเน็ตไม่ได้", H::warn},
        {UploaderState::webNotReady, "เว็บยังไม่อัปเดต", H::warn},
        {UploaderState::backoff, "รอลองใหม่", H::warn},
        {UploaderState::deviceLimit, "ครบจำนวนเครื่อง", H::bad},
        {UploaderState::termsRequired, "รอยอมรับข้อตกลง", H::bad},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StudioTexts::uploader(c.state), c.text);
        EXPECT_EQ(StudioTexts::uploaderHealth(c.state), c.health) << c.text.toStdString();
    }
    EXPECT_EQ(StudioTexts::headline(StudioStatus::paused), QStringLiteral("พักอยู่ — ติดต่อแอดมิน"));
    // An unknown version still gives a visible dash, not an empty string.
    EXPECT_EQ(StudioTexts::version(VersionState::unknown), QStringLiteral("—"));
}

TEST(WebSyncInfoLine, NameOrPlaceholderThenState)
{
    // With no name given the line uses the words for a missing code, and the default state reads
    // as ready.
    WebSyncInfo none;
    EXPECT_EQ(none.line(), QStringLiteral("ส่งผ่านเว็บ · สตูดิโอ: ยังไม่ได้ใส่รหัส · พร้อมส่ง"));
    // A name that is present but empty is printed as it is, which leaves two spaces before the
    // dot. The placeholder stands for an absent name only.
    WebSyncInfo empty{QString(), UploaderState::offline, {}};
    EXPECT_EQ(empty.line(), QStringLiteral("ส่งผ่านเว็บ · สตูดิโอ:  · ต่อเน็ตไม่ได้"));
}

TEST(MenuCommands, FollowEventAlarmAndSlideshow)
{
    // Turns a menu into one line, such as "slideshow(off) copyGuest(off) - preflight", so that
    // order, separators and disabled items are compared at once.
    auto ids = [](const QList<MenuModel::Item>& items) {
        QStringList out;
        for (const auto& item : items)
            out.append(item.id + (item.enabled ? QString() : QStringLiteral("(off)")));
        return out.join(QLatin1Char(' '));
    };
    // With the first two flags off, slideshow and copyGuest stay in the menu but are disabled, and
    // there is no ack item.
    EXPECT_EQ(ids(MenuModel::items(false, false, std::nullopt, false)),
              QStringLiteral("slideshow(off) copyGuest(off) - preflight window - quit"));
    // The last flag swaps the slideshow item for closeSlideshow, which is enabled even with the
    // other flags off, so a running slideshow can still be closed.
    EXPECT_EQ(ids(MenuModel::items(false, false, std::nullopt, true)),
              QStringLiteral("closeSlideshow copyGuest(off) - preflight window - quit"));
    EXPECT_EQ(ids(MenuModel::items(true, true, std::nullopt, false)),
              QStringLiteral("slideshow copyGuest - ack preflight window - quit"));
    // A silence that is already running replaces the offer to acknowledge: the item keeps its
    // place but names the end time and is disabled.
    const QDateTime until(QDate(2026, 3, 14), QTime(14, 5));
    const auto silenced = MenuModel::items(true, true, until, false);
    // Index 3 is the ack item: slideshow, copyGuest and the separator come before it.
    EXPECT_EQ(silenced.at(3).title, QStringLiteral("เงียบเสียงเตือนถึง 14:05"));
    EXPECT_FALSE(silenced.at(3).enabled);
    EXPECT_EQ(MenuModel::items(true, true, std::nullopt, false).at(3).title,
              QStringLiteral("รับทราบ (เงียบเสียงเตือน 10 นาที)"));
}

TEST(PluginRestartHint, OnlyWhenBothVersionsAreKnownAndDiffer)
{
    struct Case {
        std::optional<QString> installed, running;
        bool hint;
    };
    // Versions are compared by value and not as text: "2.4" equals "2.4.0". A running version
    // newer than the installed one also asks for a restart. If either is unknown there is no hint,
    // since a difference can't be shown.
    const std::vector<Case> cases{
        {QStringLiteral("2.4.1"), QStringLiteral("2.4.1"), false},
        {QStringLiteral("2.4.1"), QStringLiteral("2.4.0"), true},
        {QStringLiteral("2.4.1"), QStringLiteral("2.4.2"), true},
        {QStringLiteral("2.4"), QStringLiteral("2.4.0"), false},
        {QStringLiteral("2.4.1"), std::nullopt, false},
        {std::nullopt, QStringLiteral("2.4.1"), false},
    };
    for (const auto& c : cases) {
        SettingsPageSnapshot s;
        s.pluginInstalled = c.installed;
        s.pluginRunning = c.running;
        EXPECT_EQ(s.pluginRestartNeeded(), c.hint);
    }
}

// Maps the outcome of an installation to a line and its colour; no outcome yet means no line at
// all.
TEST(PluginInstallLine, EveryResultHasItsTextAndColour)
{
    using Result = PluginInstallResult;
    using Line = SettingsPageSnapshot::Line;
    // Orange marks results that leave something for the user to do, such as restarting Lightroom
    // after an install or update. Up to date is green and a failure is red with its cause
    // appended. A build without the plug-in is orange too, so it does not read as a failure.
    const std::vector<std::pair<std::optional<Result>, std::optional<Line>>> cases{
        {std::nullopt, std::nullopt},
        {Result::installed("2.4"), Line{QStringLiteral("ติดตั้งแล้ว 2.4 — ปิด-เปิด Lightroom Classic 1 ครั้ง"), Tint::orange}},
        {Result::updated("2.3", "2.4"),
         Line{QStringLiteral("อัปเดตแล้ว 2.3 → 2.4 — ปิด-เปิด Lightroom Classic 1 ครั้ง"), Tint::orange}},
        {Result::upToDate("2.4"), Line{QStringLiteral("เป็นเวอร์ชันล่าสุดแล้ว (2.4)"), Tint::green}},
        {Result::failed(QStringLiteral("ก๊อปปลั๊กอินไม่ได้")), Line{QStringLiteral("ติดตั้งไม่สำเร็จ: ก๊อปปลั๊กอินไม่ได้"), Tint::red}},
        {Result::notBundled(),
         Line{QStringLiteral("แอพรุ่นนี้ไม่มีปลั๊กอิน Lightroom มาด้วย เพราะ Lightroom Classic ไม่มีบน Linux — "
                             "สร้างโฟลเดอร์รูปให้แล้ว ใช้กล้องส่ง FTP โหมดส่งเลยแทน"),
              Tint::orange}},
    };
    for (const auto& [result, line] : cases)
        EXPECT_EQ(SettingsPageSnapshot::installLine(result), line);
}

TEST(PluginReinstallTip, CarriedVersionInBracketsWhenKnown)
{
    // A fresh snapshot counts as carrying the plug-in with its version unknown; the brackets must
    // then vanish altogether and not stay empty.
    SettingsPageSnapshot s;
    EXPECT_EQ(s.reinstallTip(), QStringLiteral("ก๊อปปลั๊กอินที่มากับแอพ ไปทับตัวในเครื่อง แล้วปิด-เปิด Lightroom 1 ครั้ง"));
    s.pluginBundled = QStringLiteral("2.4.1");
    EXPECT_EQ(s.reinstallTip(), QStringLiteral("ก๊อปปลั๊กอินที่มากับแอพ (2.4.1) ไปทับตัวในเครื่อง แล้วปิด-เปิด Lightroom 1 ครั้ง"));
}

// A build that carries no plug-in says what its reinstall button does there
// (it makes the photo folders) instead of promising a carried copy.
TEST(PluginReinstallTip, WithoutACarriedPluginSaysWhatTheButtonDoes)
{
    SettingsPageSnapshot s;
    // Set explicitly because the default is a build that carries the plug-in, as the test before
    // this one shows.
    s.pluginCarried = false;
    EXPECT_EQ(s.reinstallTip(), QStringLiteral("สร้างโฟลเดอร์รูป FTP_IN, Tether_IN และ Vorbel_OUT ที่ยังไม่มีให้ใหม่"));
    s.pluginBundled = QStringLiteral("2.4.1"); // a version read from elsewhere changes nothing
    // The carried flag is decided before the version is looked at, so a known version can't bring
    // the copy text back.
    EXPECT_FALSE(s.reinstallTip().contains(QStringLiteral("ก๊อปปลั๊กอิน")));
}

// The folder list's note and the folder dialog's title name the plug-in only
// in a build that carries one; without it they say where the photos come from.
TEST(FolderTexts, NameThePluginOnlyWhereItIsCarried)
{
    // Both texts for each kind of build, kept in one row so that the note and the dialog title
    // can't drift apart.
    const struct {
        bool carried;
        QString note, title;
    } cases[] = {
        {true,
         QStringLiteral("ทุกโฟลเดอร์ย่อยชั้นแรก = 1 โปรเจ็ค (ชื่อโฟลเดอร์ = ชื่อ Session) · "
                        "ต้องเป็นโฟลเดอร์เดียวกับที่ปลั๊กอิน Lightroom ส่ง JPEG ไป"),
         QStringLiteral("เลือกโฟลเดอร์ที่ปลั๊กอิน Lightroom ส่ง JPEG ลงไป (เช่น Vorbel_OUT)")},
        {false,
         QStringLiteral("ทุกโฟลเดอร์ย่อยชั้นแรก = 1 โปรเจ็ค (ชื่อโฟลเดอร์ = ชื่องาน) · รูปจากกล้อง FTP แบบ ส่งขึ้นคลาวด์เลย "
                        "ลงโฟลเดอร์แรกในรายการนี้ · รูปจากโปรแกรมอื่นให้ export ลงโฟลเดอร์งานในนี้"),
         QStringLiteral("เลือกโฟลเดอร์ที่มีโฟลเดอร์งานของรูปที่จะส่ง (เช่น Vorbel_OUT)")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderActions::listNote(c.carried), c.note) << c.carried;
        EXPECT_EQ(FolderActions::pickTitle(c.carried), c.title) << c.carried;
    }
}

TEST(LoginItemProblem, SaysWhatFailedWhereAndWhy)
{
    // The first argument picks the wording: true is a failed write when turning the setting on,
    // false a failed delete when turning it off. The folder is the given configuration path plus
    // "/autostart", with the home part shortened to "~".
    EXPECT_EQ(SettingsPageAdapter::loginItemProblem(true, QStringLiteral("Permission denied"), "/home/a/.config", "/home/a"),
              QStringLiteral("ตั้งให้แอพเปิดเองเมื่อเปิดเครื่องไม่ได้ — เขียนไฟล์ในโฟลเดอร์ ~/.config/autostart ไม่ได้ "
                             "(Permission denied)"));
    // No reason means no brackets at the end, and a path outside home is printed in full.
    EXPECT_EQ(SettingsPageAdapter::loginItemProblem(false, QString(), "/etc/xdg", "/home/a"),
              QStringLiteral("เลิกให้แอพเปิดเองเมื่อเปิดเครื่องไม่ได้ — ลบไฟล์ในโฟลเดอร์ /etc/xdg/autostart ไม่ได้"));
}

TEST(HomeShortening, EveryOccurrenceOfHomeBecomesTilde)
{
    EXPECT_EQ(SyncPageAdapter::tilde(QStringLiteral("/home/a/Pictures"), QStringLiteral("/home/a")),
              QStringLiteral("~/Pictures"));
    // A path that does not contain home is left alone.
    EXPECT_EQ(SyncPageAdapter::tilde(QStringLiteral("/media/x"), QStringLiteral("/home/a")), QStringLiteral("/media/x"));
    // An empty home has nothing to match, so the path must come back unchanged.
    EXPECT_EQ(SyncPageAdapter::tilde(QStringLiteral("/home/a/x"), QString()), QStringLiteral("/home/a/x"));
}

TEST(MainWindowSize, MinimumWidthGrowsWithTextUpTo1300)
{
    // The base width of 980 is multiplied by the text scale and then capped: 980 * 1.3 = 1274
    // still fits, while 980 * 1.45 = 1421 is cut to 1300.
    EXPECT_EQ(MainWindow::minimumWidthFor(1.0), 980);
    EXPECT_EQ(MainWindow::minimumWidthFor(1.3), 1274);
    EXPECT_EQ(MainWindow::minimumWidthFor(1.45), 1300);
}

} // namespace

#include "FakeTrayWatch.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/window/StatusItem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StatusItemMenu, HeaderSwitchAndCommandsRunByTheirIds)
{
    StatusItem::State state;
    state.title = QStringLiteral("พร้อมส่ง");
    state.running = true;
    std::vector<QString> ran;
    std::vector<bool> flips;
    FakeTrayWatch trays;
    StatusItem item([&] { return state; }, [&](const QString& id) { ran.push_back(id); },
                    [&](bool on) { flips.push_back(on); }, trays);
    EXPECT_EQ(item.toolTip(), QStringLiteral("VORBEL VI VADI — พร้อมส่ง"));

    item.rebuildMenu();
    item.rebuildMenu(); // opening again makes the same menu, not a longer one
    QStringList ids;
    for (QAction* action : item.menu()->actions()) {
        if (!action->data().toString().isEmpty())
            ids.append(action->data().toString());
        if (action->data().toString() == QLatin1String("quit")) {
            EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
            action->trigger();
        }
    }
    EXPECT_EQ(ids, (QStringList{"slideshow", "copyGuest", "preflight", "window", "quit"}));
    EXPECT_EQ(ran, std::vector<QString>{"quit"});
    EXPECT_TRUE(flips.empty()); // showing the running state flips nothing
}

// The header's status title and its detail show whole, one below the other,
// at every text size, however many lines they take: the menu makes room for
// them.
TEST(StatusItemMenu, HeaderShowsItsTitleAndDetailWholeAtEveryTextSize)
{
    const struct {
        const char* name;
        QString title, detail;
    } cases[] = {
        {"one line each", QStringLiteral("พร้อมใช้งาน"), QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อครู่")},
        {"a long title and detail", QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าที่เก็บรหัสผ่านจะกลับมาทำงาน"),
         QStringLiteral("ที่เก็บรหัสผ่านกลับมาทำงานเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง")},
        {"a long detail", QStringLiteral("รหัสผ่าน FTP ไม่ได้อยู่ในที่เก็บรหัสผ่านของระบบ"),
         QStringLiteral("ที่เก็บรหัสผ่านยังไม่รับรหัสนี้ — ใช้ได้จนกว่าจะปิดแอพ ปลดล็อกที่เก็บรหัสผ่านแล้วแอพจะเก็บให้เอง")},
    };
    for (const double size : {UIScale::minimum, 1.0, UIScale::maximum}) {
        UIScale::shared().setFactor(size);
        for (const auto& c : cases) {
            const std::string at = std::string(c.name) + " at " + std::to_string(int(size * 100)) + " %";
            StatusItem::State state;
            state.level = LightLevel::warn;
            state.symbol = QStringLiteral("exclamationmark.triangle.fill");
            state.title = c.title;
            state.detail = c.detail;
            FakeTrayWatch trays;
            StatusItem item([&] { return state; }, [](const QString&) {}, [](bool) {}, trays);
            QMenu* menu = item.menu();
            menu->popup(QPoint(0, 0));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << at;
            const auto label = [menu](const QString& text) -> TextLabel* {
                for (TextLabel* l : menu->findChildren<TextLabel*>())
                    if (l->text() == text)
                        return l;
                return nullptr;
            };
            TextLabel* title = label(c.title);
            TextLabel* detail = label(c.detail);
            ASSERT_TRUE(title && detail) << at;
            const QStringList problems = LayoutCheck::all(menu);
            EXPECT_TRUE(problems.isEmpty()) << at << ": " << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(title->shownWhole()) << at;
            EXPECT_TRUE(detail->shownWhole()) << at;
            const QRect titleBox(title->mapTo(menu, QPoint(0, 0)), title->size());
            const QRect detailBox(detail->mapTo(menu, QPoint(0, 0)), detail->size());
            EXPECT_LE(titleBox.bottom(), detailBox.top()) << at;
            EXPECT_GE(titleBox.top(), 0) << at;
            menu->hide();
        }
    }
    UIScale::shared().setFactor(1.0);
}

TEST(StatusItemIcon, BurstsOfChangesRefreshOnce)
{
    StatusItem::State state;
    state.title = QStringLiteral("พร้อมส่ง");
    int reads = 0;
    FakeTrayWatch trays;
    StatusItem item([&] {
        ++reads;
        return state;
    }, [](const QString&) {}, [](bool) {}, trays);
    const int first = reads;
    state.title = QStringLiteral("ต่อเน็ตไม่ได้");
    for (int i = 0; i < 5; ++i)
        item.changed();
    EXPECT_TRUE(testsupport::waitUntil([&] { return reads > first; }));
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, first + 1);
    EXPECT_EQ(item.toolTip(), QStringLiteral("VORBEL VI VADI — ต่อเน็ตไม่ได้"));
}

// A tray that appears after start-up (a panel or an extension started later)
// gets the icon with its tooltip and menu; one that goes and comes back
// keeps the same icon, and only a present tray counts as a way back to the
// window.
TEST(StatusItemTray, ATrayThatComesLaterGetsTheIcon)
{
    StatusItem::State state;
    state.title = QStringLiteral("พร้อมส่ง");
    state.level = LightLevel::ok;
    FakeTrayWatch trays;
    StatusItem item([&] { return state; }, [](const QString&) {}, [](bool) {}, trays);
    EXPECT_EQ(item.tray(), nullptr);
    EXPECT_FALSE(item.inTray());

    trays.set(true);
    QSystemTrayIcon* tray = item.tray();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(item.inTray());
    EXPECT_EQ(tray->contextMenu(), item.menu());
    EXPECT_EQ(tray->toolTip(), QStringLiteral("VORBEL VI VADI — พร้อมส่ง"));
    EXPECT_EQ(tray->icon().pixmap(21, 16).toImage(), StatusItem::icon(LightLevel::ok).pixmap(21, 16).toImage());

    trays.set(false);
    EXPECT_FALSE(item.inTray());
    trays.set(true);
    EXPECT_EQ(item.tray(), tray);
    EXPECT_TRUE(item.inTray());

    // Made with a tray at hand, the icon is there from the start.
    FakeTrayWatch present(true);
    StatusItem other([&] { return state; }, [](const QString&) {}, [](bool) {}, present);
    EXPECT_NE(other.tray(), nullptr);
}

// A click or a double click on the icon opens the window, as on other
// Linux trays; the other buttons leave it to the menu.
TEST(StatusItemTray, AClickOnTheIconOpensTheWindow)
{
    StatusItem::State state;
    FakeTrayWatch trays(true);
    std::vector<QString> ran;
    StatusItem item([&] { return state; }, [&](const QString& id) { ran.push_back(id); }, [](bool) {}, trays);
    ASSERT_NE(item.tray(), nullptr);
    const std::pair<QSystemTrayIcon::ActivationReason, std::vector<QString>> cases[] = {
        {QSystemTrayIcon::Trigger, {"window"}},
        {QSystemTrayIcon::DoubleClick, {"window"}},
        {QSystemTrayIcon::Context, {}},
        {QSystemTrayIcon::MiddleClick, {}},
    };
    for (const auto& [reason, expected] : cases) {
        ran.clear();
        emit item.tray()->activated(reason);
        EXPECT_EQ(ran, expected) << reason;
    }
}

// The symbol is drawn in the text colour: when the desktop switches between
// its light and dark look, the icon is drawn again in the new colour.
TEST(StatusItemTray, IconFollowsALightDarkSwitch)
{
    StatusItem::State state;
    state.level = LightLevel::warn;
    FakeTrayWatch trays(true);
    StatusItem item([&] { return state; }, [](const QString&) {}, [](bool) {}, trays);
    ASSERT_NE(item.tray(), nullptr);
    const QPalette before = QApplication::palette();
    const auto shown = [&item] { return item.tray()->icon().pixmap(21, 16).toImage(); };

    QPalette dark = before;
    dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
    QApplication::setPalette(dark);
    EXPECT_EQ(shown(), StatusItem::icon(LightLevel::warn).pixmap(21, 16).toImage());
    QPalette light = before;
    light.setColor(QPalette::WindowText, QColor(20, 20, 20));
    QApplication::setPalette(light);
    const QImage lightIcon = shown();
    EXPECT_EQ(lightIcon, StatusItem::icon(LightLevel::warn).pixmap(21, 16).toImage());
    QApplication::setPalette(dark);
    EXPECT_NE(shown(), lightIcon);
    QApplication::setPalette(before);
}

} // namespace

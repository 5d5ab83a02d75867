#include "TestSupport.h"
#include "ui/window/StatusItem.h"

#include <QAction>
#include <QMenu>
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
    StatusItem item([&] { return state; }, [&](const QString& id) { ran.push_back(id); },
                    [&](bool on) { flips.push_back(on); });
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

TEST(StatusItemIcon, BurstsOfChangesRefreshOnce)
{
    StatusItem::State state;
    state.title = QStringLiteral("พร้อมส่ง");
    int reads = 0;
    StatusItem item([&] {
        ++reads;
        return state;
    }, [](const QString&) {}, [](bool) {});
    const int first = reads;
    state.title = QStringLiteral("ต่อเน็ตไม่ได้");
    for (int i = 0; i < 5; ++i)
        item.changed();
    EXPECT_TRUE(testsupport::waitUntil([&] { return reads > first; }));
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, first + 1);
    EXPECT_EQ(item.toolTip(), QStringLiteral("VORBEL VI VADI — ต่อเน็ตไม่ได้"));
}

} // namespace

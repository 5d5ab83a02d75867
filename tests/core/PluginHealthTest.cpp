/*
 * Feeds hand-made log lines to PluginHealth::apply and checks the fields it writes into a Health
 * value. The age of the newest line, measured against a fixed time, and the newest START or STOP
 * marker decide the light and its text, while the output folder comes from the newest "cfg:" line.
 * Several tests fill Health beforehand, because apply updates it in place and leaves some fields
 * alone.
 */
#include "core/PluginHealth.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using State = Health::State;
const QDateTime kNow(QDate(2026, 3, 14), QTime(18, 0, 0));

// Builds a log line whose stamp lies the given seconds before kNow; a negative age puts it in the
// future, as the "clock ahead" case does with -20.
QString at(qint64 secondsAgo, const char* message)
{
    return QLocale::c().toString(kNow.addSecs(-secondsAgo), QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + QString::fromUtf8(message);
}

} // namespace

TEST(PluginHealth, LightFollowsTheNewestLineAndMarker)
{
    const struct {
        const char* name;
        QStringList lines;
        State state;
        const char* text;
        std::optional<bool> watching;
    } cases[] = {
        {"watching", {at(300, "START watch=/o"), at(30, "exported 3")}, State::ok, "กำลังเฝ้า · ล่าสุด 30 วิที่แล้ว", true},
        {"stopped", {at(300, "START watch=/o"), at(30, " STOP by user")}, State::warn, "หยุดเฝ้าแล้ว (เมื่อครู่)", false},
        {"quiet 50 s", {at(50, "START watch=/o")}, State::warn, "ไม่ได้เฝ้า (เมื่อครู่)", true},
        {"quiet 5 min", {at(300, "START watch=/o")}, State::warn, "ไม่ได้เฝ้า (5 นาทีที่แล้ว)", true},
        {"quiet 12 min", {at(720, "START watch=/o")}, State::unknown, "ไม่ได้เฝ้า (12 นาทีที่แล้ว)", true},
        {"quiet 2 h", {at(7200, "START watch=/o")}, State::unknown, "ไม่ได้เฝ้า", true},
        {"stopped 20 min", {at(1200, "STOP")}, State::unknown, "หยุดเฝ้าแล้ว (20 นาทีที่แล้ว)", false},
        {"no marker", {at(5, "exported 1")}, State::ok, "กำลังเฝ้า · ล่าสุด 5 วิที่แล้ว", std::nullopt},
        {"clock ahead", {at(-20, "exported 1")}, State::ok, "กำลังเฝ้า · ล่าสุด 0 วิที่แล้ว", std::nullopt},
    };
    for (const auto& c : cases) {
        Health h;
        PluginHealth::apply(h, c.lines, kNow);
        EXPECT_EQ(h.plugin, c.state) << c.name;
        EXPECT_EQ(h.pluginText, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(h.pluginWatching, c.watching) << c.name;
        // The first 19 characters are the stamp, "yyyy-MM-dd HH:mm:ss".
        EXPECT_EQ(h.pluginLast, c.lines.last().size() ? std::optional<QDateTime>(QLocale::c().toDateTime(c.lines.last().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : std::nullopt) << c.name;
    }
}

TEST(PluginHealth, UnreadableLastLineKeepsTheLightButReadsTheFolder)
{
    Health h;
    h.plugin = State::ok;
    h.pluginText = QStringLiteral("before");
    h.pluginWatching = true;
    h.pluginLast = kNow;
    // The last line has no stamp, so light and text stay while the watching flag and last time are
    // cleared. The folder is still found one line earlier, and its value keeps the space in "My
    // Out", ending before " onlyNew=".
    PluginHealth::apply(h, QStringList{at(10, "cfg: watch=1 out=/Users/me/My Out onlyNew=1 ver=1.2"), QStringLiteral("cut off")}, kNow);
    EXPECT_EQ(h.plugin, State::ok);
    EXPECT_EQ(h.pluginText, QStringLiteral("before"));
    EXPECT_EQ(h.pluginWatching, std::nullopt);
    EXPECT_EQ(h.pluginLast, std::nullopt);
    EXPECT_EQ(h.pluginOut, QStringLiteral("/Users/me/My Out"));
}

TEST(PluginHealth, OutputFolderComesFromTheNewestConfigurationLine)
{
    Health h;
    h.pluginOut = QStringLiteral("/kept");
    PluginHealth::apply(h, QStringList{at(20, "cfg: watch=1 out=/old onlyNew=0"), at(10, "cfg: watch=1 out=/new/out")}, kNow);
    EXPECT_EQ(h.pluginOut, QStringLiteral("/new/out"));

    h.pluginOut = QStringLiteral("/kept");
    // Only the newest "cfg:" line counts: there is no falling back to /old, and the earlier value
    // survives.
    PluginHealth::apply(h, QStringList{at(20, "cfg: watch=1 out=/old"), at(10, "cfg: watch=0")}, kNow);
    EXPECT_EQ(h.pluginOut, QStringLiteral("/kept")) << "the newest configuration line names no folder";
}

TEST(PluginHealth, MissingLogIsAStateOfItsOwn)
{
    Health h;
    h.pluginOut = QStringLiteral("/kept");
    PluginHealth::apply(h, std::nullopt, kNow);
    EXPECT_EQ(h.plugin, State::unknown);
    EXPECT_EQ(h.pluginText, QStringLiteral("ไม่พบ log ปลั๊กอิน"));
    EXPECT_EQ(h.pluginOut, QStringLiteral("/kept"));

    PluginHealth::apply(h, QStringList{}, kNow);
    EXPECT_EQ(h.pluginText, QStringLiteral("ไม่พบ log ปลั๊กอิน")) << "an empty log leaves the light as it was";
}

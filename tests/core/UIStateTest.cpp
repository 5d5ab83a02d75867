/*
 * Checks the tab names and their order, and the UI state that sends one changed() signal for each
 * value that really changes. showFix() asks the function given to the constructor for a matching
 * question, then moves several values together to open the manual there.
 */
#include "core/UIState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(Tab, RawValuesOrderAndTitles)
{
    const QList<Tab> all = Tabs::all();
    ASSERT_EQ(all.size(), 7);
    QStringList raws;
    for (Tab t : all) {
        raws << rawValue(t);
        // Each raw value must parse back to its own tab, so the two functions have to be changed
        // together.
        EXPECT_EQ(parseTab(rawValue(t)), t);
    }
    EXPECT_EQ(raws.join(','), "overview,preflight,ftp,web,sync,manual,settings");

    // The sidebar puts sending before the FTP and web pages.
    QStringList visible;
    for (Tab t : Tabs::visible())
        visible << rawValue(t);
    EXPECT_EQ(visible.join(','), "overview,preflight,sync,ftp,web,manual,settings");

    EXPECT_EQ(Tabs::title(Tab::ftp), QStringLiteral("โหมด FTP"));
    EXPECT_EQ(Tabs::title(Tab::web), QStringLiteral("โปรเจ็ค & แกลเลอรี"));
    EXPECT_EQ(Tabs::icon(Tab::sync), "icloud.and.arrow.up");
}

TEST(Tab, ParseIsExact)
{
    // Case and surrounding spaces are not forgiven.
    EXPECT_FALSE(parseTab("Overview").has_value());
    EXPECT_FALSE(parseTab(" overview").has_value());
    EXPECT_FALSE(parseTab("").has_value());
}

TEST(UIState, StartValues)
{
    UIState ui(nullptr);
    EXPECT_EQ(ui.tab(), Tab::overview);
    EXPECT_EQ(ui.qrEvent(), nullptr);
    EXPECT_EQ(ui.manualTopic(), "start");
    EXPECT_EQ(ui.manualQuery(), "");
    EXPECT_FALSE(ui.manualFAQ().has_value());
    EXPECT_FALSE(ui.ftpShowPassword());
    EXPECT_FALSE(ui.ftpEditingJob());
    EXPECT_EQ(ui.ftpJobDraft(), "");
    EXPECT_FALSE(ui.upgrade().has_value());
}

TEST(UIState, ShowFixOpensTheManualAtTheFittingQuestion)
{
    QStringList asked;
    UIState ui([&](const QString& title) -> std::optional<QString> {
        asked << title;
        if (title.contains("FTP"))
            return QStringLiteral("ftp-port");
        return std::nullopt;
    });
    // These values differ from what showFix() sets, so the clearing and replacing can be seen. The
    // spy comes after them and does not count their signals.
    ui.setManualQuery("wifi");
    ui.setManualFAQ(QStringLiteral("old"));
    QSignalSpy spy(&ui, &UIState::changed);

    ui.showFix("FTP port busy");
    EXPECT_EQ(asked, QStringList{"FTP port busy"});
    EXPECT_EQ(ui.manualQuery(), "");
    EXPECT_EQ(ui.manualTopic(), "fix");
    EXPECT_EQ(ui.manualFAQ(), QStringLiteral("ftp-port"));
    EXPECT_EQ(ui.tab(), Tab::manual);
    // Four values change, one signal each: the query is cleared, the topic goes from start to fix,
    // the question from old to ftp-port, and the tab from overview to manual.
    EXPECT_EQ(spy.count(), 4);

    // No question fits: the topic still shows, without a question.
    ui.showFix("Something else");
    EXPECT_FALSE(ui.manualFAQ().has_value());
    EXPECT_EQ(ui.manualTopic(), "fix");
    EXPECT_EQ(ui.tab(), Tab::manual);
}

TEST(UIState, SettersPublishOnlyChanges)
{
    UIState ui(nullptr);
    QSignalSpy spy(&ui, &UIState::changed);
    // Both calls repeat the start values, so no signal may follow.
    ui.setTab(Tab::overview);
    ui.setFtpShowPassword(false);
    EXPECT_EQ(spy.count(), 0);
    ui.setTab(Tab::ftp);
    ui.setFtpShowPassword(true);
    ui.setUpgrade(UpgradeNotice{QDateTime::currentDateTime(), "Wedding"});
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(ui.upgrade()->ftpJob, "Wedding");
}

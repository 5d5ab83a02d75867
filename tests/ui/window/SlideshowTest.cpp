// The slideshow window: which screen it takes, opening in the browser
// without a second screen, closing with Esc and when its screen goes.
#include "ui/window/SlideshowController.h"

#include "FakeSleepLock.h"
#include "TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The screens lie side by side, each starting where the one before ends: 0 + 1440 = 1440 and 1440
// + 1920 = 3360. No two geometries are equal, so a window's geometry tells which screen it took.
const ScreenInfo laptop{"eDP-1", true, QRect(0, 0, 1440, 900)};
const ScreenInfo projector{"HDMI-1", false, QRect(1440, 0, 1920, 1080)};
const ScreenInfo monitor{"DP-2", false, QRect(3360, 0, 2560, 1440)};

// Screens named like the main window's are left out, then the first external one wins, or else the
// first one left. With projector, laptop and laptop2 and the main window on HDMI-1, both others
// are built in, so laptop is chosen. Without a main window the first screen's name is left out
// instead, and if all names are equal nothing remains.
TEST(ScreenPick, ChoosesAnotherScreenExternalFirst)
{
    const ScreenInfo laptop2{"eDP-2", true, QRect()};
    const ScreenInfo unnamed{"", false, QRect()};
    const std::vector<std::tuple<const char*, QList<ScreenInfo>, std::optional<QString>, std::optional<ScreenInfo>>> cases = {
        {"one screen", {laptop}, "eDP-1", std::nullopt},
        {"no screen", {}, std::nullopt, std::nullopt},
        {"main window on the laptop", {laptop, projector}, "eDP-1", projector},
        {"main window on the projector", {laptop, projector}, "HDMI-1", laptop},
        {"three screens: the first external other", {laptop, projector, monitor}, "eDP-1", projector},
        {"three screens, main window on the first external", {laptop, projector, monitor}, "HDMI-1", monitor},
        {"only built-in others: the first of them", {projector, laptop, laptop2}, "HDMI-1", laptop},
        {"no main window: the first screen counts", {projector, monitor}, std::nullopt, monitor},
        {"every screen has the same name", {unnamed, unnamed}, std::nullopt, std::nullopt},
    };
    for (const auto& [name, screens, current, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ScreenPick::choose(screens, current), expected);
    }
}

TEST(ScreenPick, BuiltinPanelsByOutputName)
{
    // The match ignores case, as "edp-2" shows, and "DP-1" must not be taken for an eDP panel. An
    // empty or unknown name counts as external.
    const std::vector<std::pair<QString, bool>> cases = {
        {"eDP-1", true}, {"LVDS1", true}, {"DSI-1", true}, {"edp-2", true},
        {"HDMI-1", false}, {"DP-1", false}, {"VGA-1", false}, {"", false}, {"Offscreen", false},
    };
    for (const auto& [name, builtin] : cases)
        EXPECT_EQ(ScreenPick::builtinName(name), builtin) << name.toStdString();
}

class SlideshowTest : public ::testing::Test {
protected:
    QList<ScreenInfo> screens{laptop, projector};
    std::optional<QString> mainScreen = QStringLiteral("eDP-1");
    QList<QUrl> browser;
    bool browserOpens = true;
    std::shared_ptr<FakeSleepLock> awake = std::make_shared<FakeSleepLock>();
    // Members are built in the order they are declared, so everything env() hands over must stand
    // above this line. The spy comes after it because it needs a finished controller to connect
    // to.
    SlideshowController slides{env()};
    QSignalSpy openSpy{&slides, &SlideshowController::isOpenChanged};

    SlideshowEnv env()
    {
        SlideshowEnv e;
        // The lambdas read the fixture's fields at each call, so a test can change the screens or
        // the main window's place after the controller is made.
        e.screens = [this] { return screens; };
        e.currentScreen = [this] { return mainScreen; };
        e.openInBrowser = [this](const QUrl& url) {
            browser.append(url);
            return browserOpens;
        };
        // The lock is shared with the controller, which lets the tests read its counters while the
        // controller uses it.
        e.awake = awake;
        return e;
    }

    // The window is gone and everything it held let go.
    void expectClosed(int closes)
    {
        // Waits instead of checking at once, since the window may go only after more events have
        // run.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !slides.window(); }));
        EXPECT_FALSE(slides.isOpen());
        EXPECT_FALSE(awake->isHeld());
        // The argument is the total number of releases since the fixture was made, not the number
        // for this one close. A second release for the same window would fail here.
        EXPECT_EQ(awake->releases, closes);
        // Guards last() below, which must not be called on an empty list.
        ASSERT_GE(openSpy.size(), 1);
        EXPECT_EQ(openSpy.last().at(0).toBool(), false);
    }
};

const QUrl show1(QStringLiteral("https://gallery.example/s/ev0001"));
const QUrl show2(QStringLiteral("https://gallery.example/s/ev0002"));

TEST_F(SlideshowTest, WithOneScreenTheBrowserShowsIt)
{
    QSignalSpy failed(&slides, &SlideshowController::browserFailed);
    screens = {laptop};
    slides.open(show1);
    EXPECT_EQ(browser, QList<QUrl>{show1});
    EXPECT_FALSE(slides.isOpen());
    EXPECT_EQ(slides.window(), nullptr);
    // Handing over to the browser must not keep the computer awake or report the slideshow as
    // open.
    EXPECT_EQ(awake->holds, 0);
    EXPECT_EQ(openSpy.size(), 0);
    EXPECT_EQ(failed.size(), 0);

    // No browser could be opened: the window is told, with the address.
    browserOpens = false;
    slides.open(show2);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().at(0).toUrl(), show2);
    EXPECT_FALSE(slides.isOpen());
}

TEST_F(SlideshowTest, OpensFullScreenOnTheOtherScreenWithTheKeyboard)
{
    slides.open(show1);
    EXPECT_TRUE(browser.isEmpty());
    ASSERT_NE(slides.window(), nullptr);
    SlideWindow& window = *slides.window();
    EXPECT_TRUE(slides.isOpen());
    EXPECT_EQ(openSpy.size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isFullScreen());
    // The main window is on eDP-1, so the pick gives the projector, and the window must cover
    // exactly the area listed for it.
    EXPECT_EQ(window.geometry(), projector.geometry);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("สไลด์โชว์"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(awake->isHeld());
    EXPECT_EQ(awake->lastReason, QStringLiteral("Vorbel slideshow"));
    // Esc must reach it at once, so it takes the keyboard when it opens.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // Compares the top-level window, because the focus may be on a child widget inside it.
    EXPECT_EQ(QApplication::focusWidget()->window(), &window);
}

TEST_F(SlideshowTest, OpeningAgainMovesTheSameWindow)
{
    screens = {laptop, projector, monitor};
    slides.open(show1);
    SlideWindow* first = slides.window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->geometry(), projector.geometry);

    // With the main window now on HDMI-1 the projector is no longer allowed, so the next open must
    // choose the monitor.
    mainScreen = QStringLiteral("HDMI-1");
    slides.open(show2);
    EXPECT_EQ(slides.window(), first);
    EXPECT_EQ(first->geometry(), monitor.geometry);
    // Moving is not a new opening: there is no second signal, and the lock is not taken again.
    EXPECT_EQ(openSpy.size(), 1);
    EXPECT_EQ(awake->holds, 1);
    EXPECT_TRUE(browser.isEmpty());
}

TEST_F(SlideshowTest, EscClosesItAndALaterOpenMakesANewWindow)
{
    slides.open(show1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(slides.window()));
    // The key goes to the widget that has the focus, not to the window itself, so this also covers
    // Esc reaching the window from inside.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    expectClosed(1);

    slides.open(show2);
    ASSERT_NE(slides.window(), nullptr);
    EXPECT_TRUE(slides.isOpen());
    EXPECT_TRUE(awake->isHeld());
    ASSERT_TRUE(QTest::qWaitForWindowActive(slides.window()));
    // Other keys leave it open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(slides.isOpen());
}

TEST_F(SlideshowTest, CloseEndsIt)
{
    slides.open(show1);
    slides.close();
    expectClosed(1);
    slides.close(); // nothing left to close
    EXPECT_EQ(awake->releases, 1);
}

// The window closes when its screen disappears and also when just one screen is left, even if that
// is its own, as in the last case. Adding a screen or losing an unrelated one leaves it open while
// at least two remain.
TEST_F(SlideshowTest, ScreenChangesCloseItOnlyWhenItsScreenGoes)
{
    struct Case {
        const char* name;
        QList<ScreenInfo> before;
        QList<ScreenInfo> after;
        bool staysOpen;
    };
    const std::vector<Case> cases = {
        {"the projector unplugged", {laptop, projector}, {laptop}, false},
        {"three screens, another one unplugged", {laptop, projector, monitor}, {laptop, projector}, true},
        {"three screens, its own unplugged", {laptop, projector, monitor}, {laptop, monitor}, false},
        {"a screen added", {laptop, projector}, {laptop, projector, monitor}, true},
        {"its screen left alone", {laptop, projector}, {projector}, false},
    };
    // One fixture serves all the cases and its release counter is never reset, so this count grows
    // with them, up to 5 after the last.
    int closes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens = c.before;
        slides.open(show1);
        ASSERT_TRUE(slides.isOpen());
        // The new list must be in place before screensChanged(), which takes no arguments and
        // leaves the controller to read the screens through its environment.
        screens = c.after;
        slides.screensChanged();
        if (c.staysOpen) {
            EXPECT_TRUE(slides.isOpen());
            // Closed by hand so that the next case opens a new window instead of moving this one,
            // and so that each case adds exactly one release.
            slides.close();
        }
        expectClosed(++closes);
    }
}

} // namespace

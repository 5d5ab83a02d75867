// The slideshow page in a real web engine: its own user agent on the
// studio's profile, and Esc closing the window while the page has the keyboard.
#include "ui/window/SlideshowController.h"

#include "FakeSleepLock.h"
#include "WebRig.h"

#include <QApplication>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

TEST(SlideshowWeb, ThePageGetsItsAgentAndEscStillCloses)
{
    webrig::Rig rig;
    rig.studio.script("GET", "/s/*", FakeHttpReply::text(200, "<html><body style='background:#000'>"
                                                               "<script>document.addEventListener('keydown',"
                                                               " e => e.preventDefault());</script></body></html>"), -1);
    SlideshowEnv env;
    env.screens = [] {
        return QList<ScreenInfo>{{"eDP-1", true, QRect(0, 0, 800, 600)}, {"HDMI-1", false, QRect(800, 0, 1024, 768)}};
    };
    env.openInBrowser = [](const QUrl&) {
        ADD_FAILURE() << "opened in the browser";
        return true;
    };
    env.awake = std::make_shared<FakeSleepLock>();
    env.profile = rig.profile.get();
    const QString studioAgent = rig.profile->httpUserAgent();
    SlideshowController slides(env);

    slides.open(rig.page("/s/ev0001"));
    ASSERT_NE(slides.window(), nullptr);
    QWebEngineView* web = slides.window()->web();
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.studio.received("GET", "/s/ev0001").isEmpty(); },
                                       std::chrono::seconds(20)));
    EXPECT_EQ(rig.studio.received("GET", "/s/ev0001").first().header("user-agent"), "VorbelVIVadi/1.0 Safari");
    // The studio pages keep their own agent.
    EXPECT_EQ(rig.profile->httpUserAgent(), studioAgent);

    ASSERT_TRUE(testsupport::waitUntil([&] { return !web->page()->isLoading() && web->url().path() == "/s/ev0001"; },
                                       std::chrono::seconds(20)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(slides.window()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), slides.window());
    const QPointer<SlideWindow> window = slides.window();
    QTest::keyClick(focus, Qt::Key_Escape);
    // Gone with its page before the profile goes.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window; }));
    EXPECT_FALSE(slides.isOpen());
}

} // namespace

// The runtime's loop: the uploader lock, overlapping ticks, network path
// changes and the device status posts.
#include "WebRuntimeFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another copy of the application holding the uploader's lock (flock locks
// belong to an open file, so a second open in this process stands for it).
class OtherCopy {
public:
    explicit OtherCopy(const QString& stateDir)
    {
        QDir().mkpath(stateDir);
        m_fd = ::open(QFile::encodeName(stateDir + QStringLiteral("/.uploader.lock")).constData(), O_RDWR | O_CREAT, 0600);
        m_holding = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() { quit(); }
    bool holding() const { return m_holding; }
    void quit()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_holding = false;
};

} // namespace

TEST_F(WebRuntimeTest, SecondCopyHoldsSendingBackUntilItQuits)
{
    OtherCopy other(home.paths().webState());
    ASSERT_TRUE(other.holding());
    make();
    QSignalSpy otherChanges(runtime.get(), &WebRuntime::otherInstanceChanged);
    power->hold(QStringLiteral("x"));
    tick();
    tick();
    const QString warning = QStringLiteral("⚠ แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ตัวนี้หยุดส่งไว้ก่อน");
    EXPECT_EQ(engine->log().filter(warning).size(), 1);
    EXPECT_TRUE(runtime->otherInstance());
    EXPECT_EQ(runtime->snapshot().state, UploaderState::otherInstance);
    EXPECT_FALSE(power->isHeld());
    EXPECT_EQ(requests("*", "**"), 0); // no key read, no studio read, no status post

    other.quit();
    tick();
    EXPECT_FALSE(runtime->otherInstance());
    EXPECT_EQ(otherChanges.count(), 2); // held by the other copy across two ticks, then free
    EXPECT_TRUE(logged(QStringLiteral("✓ เหลือแอพตัวเดียวแล้ว — ส่งต่อ")));
    EXPECT_EQ(requests("GET", "me"), 1);
}

TEST_F(WebRuntimeTest, UnopenableLockFileIsNoSecondCopy)
{
    // A folder where the lock file belongs: opening it fails as a lost
    // permission or a broken disk would.
    const QString lock = home.paths().webState() + QStringLiteral("/.uploader.lock");
    ASSERT_TRUE(QDir().mkpath(lock));
    make();
    QSignalSpy otherChanges(runtime.get(), &WebRuntime::otherInstanceChanged);
    tick();
    tick();
    EXPECT_FALSE(runtime->otherInstance());
    EXPECT_EQ(otherChanges.count(), 0);
    EXPECT_EQ(runtime->snapshot().state, UploaderState::lockFailed);
    EXPECT_FALSE(logged(QStringLiteral("⚠ แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ตัวนี้หยุดส่งไว้ก่อน")));
    EXPECT_EQ(engine->log().filter(QStringLiteral("เปิดไฟล์ล็อกในโฟลเดอร์ของแอพไม่ได้")).size(), 1) << "said once";
    EXPECT_EQ(requests("*", "**"), 0);

    ASSERT_TRUE(QDir(lock).removeRecursively());
    tick();
    EXPECT_NE(runtime->snapshot().state, UploaderState::lockFailed);
    EXPECT_EQ(requests("GET", "me"), 1);
}

TEST_F(WebRuntimeTest, TickStartedDuringAnotherReturnsAtOnce)
{
    make();
    studio.replyDelayMs = 200;
    QFuture<void> first = runtime->tick();
    QFuture<void> second = runtime->tick();
    testsupport::await(second);
    EXPECT_FALSE(first.isFinished());
    testsupport::await(first);
    EXPECT_EQ(requests("GET", "me"), 1);
    EXPECT_FALSE(runtime->loop().ticking());
}

TEST_F(WebRuntimeTest, OnlyAReturningNetworkPathCountsAsANetworkChange)
{
    make();
    tick();
    ASSERT_EQ(requests("GET", "me"), 1);
    auto settle = [this] {
        testsupport::waitUntil([this] { return !runtime->loop().ticking(); });
        testsupport::processEvents(std::chrono::milliseconds(50));
        testsupport::waitUntil([this] { return !runtime->loop().ticking(); });
    };
    now = now.addSecs(20);
    runtime->pathChanged(true); // first report after start
    runtime->pathChanged(true);
    settle();
    EXPECT_EQ(requests("GET", "me"), 1);
    runtime->pathChanged(false);
    runtime->pathChanged(true); // came back: the studio read is wanted at once
    settle();
    EXPECT_EQ(requests("GET", "me"), 2);
    EXPECT_FALSE(runtime->studioReads().wanted());
}

TEST_F(WebRuntimeTest, DeviceStatusIsPostedOnChangeOrAfterAQuietInterval)
{
    make();
    tick();
    ASSERT_EQ(studio.statusReports.size(), 1);
    EXPECT_EQ(studio.statusReports[0].value("line").toString(), QStringLiteral("ส่งครบแล้ว"));
    EXPECT_EQ(studio.statusReports[0].value("mode").toString(), QStringLiteral("idle"));

    // A change 59 s after the last post waits; at 60 s it goes.
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    now = now.addSecs(59);
    tick();
    EXPECT_EQ(studio.statusReports.size(), 1);
    now = now.addSecs(1);
    tick();
    ASSERT_EQ(studio.statusReports.size(), 2);
    EXPECT_EQ(studio.statusReports[1].value("pending").toInt(), 1);

    // Unchanged: again only after 300 s while photos wait.
    now = now.addSecs(299);
    tick();
    EXPECT_EQ(studio.statusReports.size(), 2);
    now = now.addSecs(1);
    tick();
    EXPECT_EQ(studio.statusReports.size(), 3);

    // A refused post asks for the studio record again.
    studio.script("POST", "status", FakeStudio::error(401, "unauthorized"));
    now = now.addSecs(300);
    tick();
    EXPECT_TRUE(runtime->studioReads().wanted());
}

TEST_F(WebRuntimeTest, NoStatusWithoutAStudioRecordOrOnAnOldWeb)
{
    studio.newWeb = false;
    studio.script("GET", "me", FakeStudio::error(404, "not_found"), -1);
    make();
    tick();
    EXPECT_EQ(runtime->webGeneration(), WebGeneration::old);
    EXPECT_EQ(runtime->snapshot().state, UploaderState::webNotReady);
    EXPECT_EQ(runtime->desiredGate(), UploaderState::webNotReady);
    EXPECT_TRUE(studio.statusReports.isEmpty());
}

TEST_F(WebRuntimeTest, ALoadedStudioPageReadsTheKeyAndWaitingPhotosGoAtOnce)
{
    settings.setValue(QStringLiteral("enabled"), true);
    settings.setValue(QStringLiteral("interval"), 3600); // the loop timer plays no part
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    storage.visibleLoading = true; // the studio page is still loading
    storage.hiddenLoads = false;   // and the hidden page does not answer yet
    make();
    tick();
    EXPECT_FALSE(runtime->keyStore().cachedKeyHash().has_value());
    EXPECT_EQ(requests("PUT", "events/*/upload/*"), 0);

    storage.visibleLoading = false;
    runtime->studioPageLoaded();
    ASSERT_TRUE(testsupport::waitUntil([this] { return requests("PUT", "events/*/upload/*") >= 1; }));
    EXPECT_TRUE(runtime->keyStore().cachedKeyHash().has_value());
}

TEST_F(WebRuntimeTest, AStudioPageLoadedDuringAStepReadsTheKeyRightAfterIt)
{
    storage.visibleAnswers = false; // the step's read waits on the page
    storage.hiddenLoads = false;
    make();
    QFuture<void> first = runtime->tick();
    ASSERT_TRUE(testsupport::waitUntil([this] { return bool(storage.heldVisibleRead); }));
    runtime->studioPageLoaded();
    storage.visibleAnswers = true;
    auto held = std::move(storage.heldVisibleRead);
    held(AdminKeyRead::notReady()); // the page was not loaded when this step asked
    testsupport::await(first);
    ASSERT_TRUE(testsupport::waitUntil([this] { return runtime->keyStore().cachedKeyHash().has_value(); }));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !runtime->loop().ticking(); }));
    EXPECT_EQ(requests("GET", "me"), 1);

    // With the key in memory a page load reads nothing.
    const int reads = storage.visibleReads;
    runtime->studioPageLoaded();
    EXPECT_FALSE(runtime->loop().ticking());
    EXPECT_EQ(storage.visibleReads, reads);
}

/*
 * TaskOwner runs coroutines on behalf of an object and owns them while they wait. start() runs one
 * with an optional callback at its end, launch() hands the result back as a future, and valueOf,
 * pause and Wakeup are the waits used inside. Destroying the owner destroys the waiting coroutines
 * without resuming them. The tests steer the waits through a QPromise and count Tracked copies to
 * see whether coroutine frames are gone.
 */
#include "web/TaskOwner.h"

#include "TestSupport.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its own living copies. Passed by value it is kept in the coroutine frame, so a count of
// zero proves that the frames holding one were destroyed. The declared copy constructor rules out
// an implicit move, so no copy escapes the count.
struct Tracked {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    Tracked(const Tracked& o) : alive(o.alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int* alive;
};

// An object whose coroutines wait through its owner, as the uploader and the runtime do.
class Coroutines : public QObject {
public:
    // Held by pointer so that a test can end the owner while this object lives on.
    std::unique_ptr<TaskOwner> tasks = std::make_unique<TaskOwner>(this);

    QCoro::Task<int> waitFor(QFuture<int> f, Tracked t)
    {
        QCoro::Task<std::optional<int>> waiting = tasks->valueOf(f);
        // Empty when the future was cancelled. The result is then -1 + 1 = 0, while a value of 41
        // gives 42.
        const std::optional<int> v = co_await waiting;
        (void)t;
        co_return v.value_or(-1) + 1;
    }

    QCoro::Task<void> chain(QFuture<int> f, int* out, Tracked t)
    {
        // The inner coroutine gets its own copy of t, so both frames of the chain are counted.
        QCoro::Task<int> inner = waitFor(f, t);
        *out = co_await inner;
    }

    QCoro::Task<void> pauseThen(double seconds, TaskOwner::Wait wait, const CancelFlag* cancel, bool* done)
    {
        auto paused = tasks->pause(seconds, std::move(wait), cancel);
        co_await paused;
        *done = true;
    }

    QCoro::Task<void> wakeTwice(TaskOwner::Wakeup* wakeup, int* woken)
    {
        for (int i = 0; i < 2; ++i) {
            auto waiting = wakeup->wait();
            co_await waiting;
            ++*woken;
        }
    }
};

TEST(TaskOwner, ResultsTravelUpTheChainAndDoneRunsAfter)
{
    Coroutines c;
    int alive = 0;
    int out = 0;
    bool finished = false;
    QPromise<int> p;
    p.start();
    c.tasks->start(c.chain(p.future(), &out, Tracked(&alive)), [&] { finished = true; });
    EXPECT_EQ(c.tasks->running(), 1);
    EXPECT_FALSE(finished);
    p.addResult(41);
    p.finish();
    EXPECT_TRUE(testsupport::waitUntil([&] { return finished; }));
    EXPECT_EQ(out, 42);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(c.tasks->running(), 0);
}

TEST(TaskOwner, ACancelledFutureGivesNoValue)
{
    Coroutines c;
    int alive = 0;
    // Starts at 99 so that the 0 below shows the chain ran to its end and wrote its result, rather
    // than being dropped.
    int out = 99;
    bool finished = false;
    auto p = std::make_unique<QPromise<int>>();
    p->start();
    c.tasks->start(c.chain(p->future(), &out, Tracked(&alive)), [&] { finished = true; });
    p.reset(); // cancels and finishes the future
    EXPECT_TRUE(testsupport::waitUntil([&] { return finished; }));
    EXPECT_EQ(out, 0); // no value: -1, plus one
    EXPECT_EQ(alive, 0);
}

TEST(TaskOwner, EndingTheOwnerEndsWaitingCoroutinesWithoutRunningThem)
{
    Coroutines c;
    int alive = 0;
    int out = 0;
    bool done = false;
    QPromise<int> p;
    p.start();
    c.tasks->start(c.chain(p.future(), &out, Tracked(&alive)), [&] { done = true; });
    // A second coroutine waits on the same future, this one with a caller holding its result. When
    // the owner goes, that result must end as cancelled and finished, or the caller would wait for
    // good.
    QFuture<int> launched = c.tasks->launch(c.waitFor(p.future(), Tracked(&alive)));
    EXPECT_GT(alive, 0);
    c.tasks.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(launched.isCanceled());
    EXPECT_TRUE(launched.isFinished());
    // The answer that comes later resumes nothing.
    p.addResult(1);
    p.finish();
    // Gives a wrongly queued resumption the chance to run before the checks.
    testsupport::processEvents(std::chrono::milliseconds(20));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(done);
}

TEST(TaskOwner, LaunchGivesTheResultAsAFuture)
{
    Coroutines c;
    int alive = 0;
    QPromise<int> p;
    p.start();
    QFuture<int> launched = c.tasks->launch(c.waitFor(p.future(), Tracked(&alive)));
    EXPECT_FALSE(launched.isFinished());
    p.addResult(6);
    p.finish();
    EXPECT_EQ(testsupport::await(launched), 7);
}

TEST(TaskOwner, APauseEndsOnTimeOrEarlyWhenCancelled)
{
    Coroutines c;
    CancelFlag cancel;
    bool done = false;
    // With an hour to go, only the cancel flag can end this pause within the test's two seconds.
    c.tasks->start(c.pauseThen(3600, {}, &cancel, &done));
    testsupport::processEvents(std::chrono::milliseconds(10));
    EXPECT_FALSE(done);
    cancel.cancel();
    EXPECT_TRUE(testsupport::waitUntil([&] { return done; }, std::chrono::seconds(2)));

    bool short_ = false;
    c.tasks->start(c.pauseThen(0.01, {}, nullptr, &short_));
    EXPECT_TRUE(testsupport::waitUntil([&] { return short_; }, std::chrono::seconds(2)));

    // A replaced wait decides when the pause is over.
    QPromise<void> over;
    over.start();
    double asked = 0;
    bool replaced = false;
    c.tasks->start(c.pauseThen(
        30, [&](double s) { asked = s; return over.future(); }, nullptr, &replaced));
    // Already set on return from start(), which runs the coroutine up to its first real wait. The
    // replacement gets the requested 30 seconds, but its future alone ends the pause.
    EXPECT_EQ(asked, 30);
    testsupport::processEvents(std::chrono::milliseconds(10));
    EXPECT_FALSE(replaced);
    over.finish();
    EXPECT_TRUE(testsupport::waitUntil([&] { return replaced; }, std::chrono::seconds(2)));
}

TEST(TaskOwner, AWakeupBeforeTheWaitIsKept)
{
    Coroutines c;
    TaskOwner::Wakeup wakeup(*c.tasks);
    int woken = 0;
    // Nobody is waiting yet, so this notification is stored. The first wait uses it up and passes
    // during start(), which leaves woken at 1; the second wait then needs a notification of its
    // own.
    wakeup.notify();
    c.tasks->start(c.wakeTwice(&wakeup, &woken));
    EXPECT_EQ(woken, 1);
    wakeup.notify();
    EXPECT_EQ(woken, 1); // resumed from the event queue, not inside notify()
    EXPECT_TRUE(testsupport::waitUntil([&] { return woken == 2; }));
}

} // namespace

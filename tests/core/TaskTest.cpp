/*
 * Checks that coroutine results pass from an inner Task to the outer one, that a TaskScope ends
 * what it still holds when destroyed, and that a pause can be cut short. Each test starts
 * coroutines through a scope and runs the event loop until a flag changes.
 */
#include "core/Await.h"
#include "core/Task.h"

#include "TestSupport.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its living copies through a shared counter. Coroutines take it by value, so a copy lives
// in each coroutine frame, and the counter returns to 0 only when those frames are destroyed.
struct Tracked {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    Tracked(const Tracked& o) : alive(o.alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int* alive;
};

class Coroutines : public QObject {
public:
    Task<int> waitFor(QFuture<int> f, Tracked t)
    {
        FutureAwaiter<int> waiting = awaitFuture(this, f);
        const QFuture<int> done = co_await waiting;
        (void)t;
        // A result of 41 returns 42; without a result it is -1 + 1 = 0.
        co_return resultOf(done).value_or(-1) + 1;
    }

    Task<void> chain(QFuture<int> f, int* out, Tracked t)
    {
        Task<int> inner = waitFor(f, t);
        *out = co_await std::move(inner);
    }

    Task<void> pauseThen(double seconds, const CancelFlag* cancel, bool* done)
    {
        PauseAwaiter paused(this, seconds, {}, cancel);
        co_await paused;
        *done = true;
    }
};

TEST(Task, ResultsTravelUpTheChain)
{
    Coroutines c;
    int alive = 0;
    int out = 0;
    QPromise<int> p;
    p.start();
    {
        TaskScope scope;
        bool finished = false;
        scope.spawn(c.chain(p.future(), &out, Tracked(&alive)), [&] { finished = true; });
        EXPECT_FALSE(finished);
        p.addResult(41);
        p.finish();
        EXPECT_TRUE(testsupport::waitUntil([&] { return finished; }));
        EXPECT_TRUE(scope.empty());
    }
    EXPECT_EQ(out, 42);
    EXPECT_EQ(alive, 0);
}

TEST(Task, DestroyingTheScopeEndsSuspendedCoroutines)
{
    Coroutines c;
    int alive = 0;
    int out = 0;
    QPromise<int> p;
    p.start();
    {
        TaskScope scope;
        scope.spawn(c.chain(p.future(), &out, Tracked(&alive)));
        EXPECT_GT(alive, 0);
    }
    EXPECT_EQ(alive, 0);
    // The answer that comes later resumes nothing.
    p.addResult(1);
    p.finish();
    // Gives a wrongly kept resume the chance to run; it would set out to 1 + 1 = 2.
    testsupport::processEvents(std::chrono::milliseconds(20));
    EXPECT_EQ(out, 0);
}

TEST(Task, APauseEndsEarlyWhenCancelled)
{
    Coroutines c;
    CancelFlag cancel;
    bool done = false;
    TaskScope scope;
    // An hour is far beyond the two-second wait below, so only the cancel can end this pause.
    scope.spawn(c.pauseThen(3600, &cancel, &done));
    testsupport::processEvents(std::chrono::milliseconds(10));
    EXPECT_FALSE(done);
    cancel.cancel();
    EXPECT_TRUE(testsupport::waitUntil([&] { return done; }, std::chrono::seconds(2)));

    bool short_ = false;
    scope.spawn(c.pauseThen(0.01, nullptr, &short_));
    EXPECT_TRUE(testsupport::waitUntil([&] { return short_; }, std::chrono::seconds(2)));
}

} // namespace

// Answers that arrive after the asking object is gone are dropped, not an
// abort; answers that arrive in time come on the main thread.
#include "core/WhenReady.h"

#include "TestSupport.h"

#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <memory>

TEST(WhenReady, ResultComesOnTheMainThreadWhileTheContextLives)
{
    QObject context;
    // Empty until the callback has run, so the wait below can tell no answer yet from any value.
    std::optional<int> got;
    QThread* on = nullptr;
    whenReady(QtConcurrent::run([] { return 7; }), &context, [&](int v) {
        got = v;
        on = QThread::currentThread();
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, 7);
    EXPECT_EQ(on, QCoreApplication::instance()->thread());

    bool voidCalled = false;
    // A future without a value calls back with no argument.
    whenReady(QtConcurrent::run([] {}), &context, [&] { voidCalled = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return voidCalled; }));
}

TEST(WhenReady, AContextGoneFirstOrACancelledFutureCallsNothing)
{
    bool called = false;
    QPromise<int> late;
    auto context = std::make_unique<QObject>();
    whenReady(late.future(), context.get(), [&](int) { called = true; });
    // The context has to go before the promise finishes; the answer then finds nobody to deliver
    // to.
    context.reset();
    late.start();
    late.addResult(1);
    late.finish();

    QObject alive;
    QPromise<int> cancelled;
    whenReady(cancelled.future(), &alive, [&](int) { called = true; });
    cancelled.start();
    // Cancelled before any result was added, so the future ends with nothing to hand over although
    // its context still lives.
    cancelled.future().cancel();
    cancelled.finish();

    // Both would have been delivered by the time a later answer is.
    bool marker = false;
    // Without this later answer, `called` being false could just mean that nothing had been
    // delivered yet.
    whenReady(QtConcurrent::run([] {}), &alive, [&] { marker = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker; }));
    EXPECT_FALSE(called);
}

TEST(WhenEnded, AnEndedFutureAnswersAtOnceAPendingOneLaterAGoneOwnerNever)
{
    QObject owner;
    // The outer optional tells whether the callback ran, the inner one whether the future ended
    // with a value.
    std::optional<std::optional<int>> got;
    whenEnded(QtFuture::makeReadyFuture(3), &owner, [&](std::optional<int> v) { got = v; });
    ASSERT_TRUE(got.has_value()) << "answered inside the call";
    EXPECT_EQ(*got, std::optional<int>(3));

    got.reset();
    QPromise<int> cancelled;
    cancelled.start();
    cancelled.future().cancel();
    cancelled.finish();
    // Unlike whenReady, a cancelled future does get an answer here: an empty one, again inside the
    // call.
    whenEnded(cancelled.future(), &owner, [&](std::optional<int> v) { got = v; });
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value());

    got.reset();
    QPromise<int> pending;
    pending.start();
    whenEnded(pending.future(), &owner, [&](std::optional<int> v) { got = v; });
    // Still running, so nothing may be answered inside the call.
    EXPECT_FALSE(got.has_value());
    pending.addResult(5);
    pending.finish();
    ASSERT_TRUE(testsupport::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, std::optional<int>(5));

    bool called = false;
    QPromise<int> late;
    late.start();
    auto gone = std::make_unique<QObject>();
    whenEnded(late.future(), gone.get(), [&](std::optional<int>) { called = true; });
    gone.reset();
    late.addResult(1);
    late.finish();
    // Gives a callback that was queued by mistake the chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

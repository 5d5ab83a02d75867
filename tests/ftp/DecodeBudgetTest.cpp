/*
 * Checks that a decode budget blocks a request until enough memory has been released, and that a
 * request larger than the whole budget still gets through once nothing else is held. Both tests
 * take holds on the main thread, start a thread that has to block, then leave the inner scope,
 * whose releasers give the memory back, before joining that thread.
 */
#include "ftp/DecodeBudget.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kKiB = 1024;

} // namespace

TEST(DecodeBudget, DecodeWaitsUntilItsMemoryIsFree)
{
    DecodeBudget budget(100 * kKiB);
    EXPECT_EQ(budget.capacity(), 100 * kKiB);
    std::atomic<bool> second{false};
    std::thread waiting;
    {
        const QSemaphoreReleaser first = budget.hold(60 * kKiB);
        const QSemaphoreReleaser small = budget.hold(40 * kKiB - 5); // rounded up to 40 KiB: fits beside it
        waiting = std::thread([&] {
            const QSemaphoreReleaser hold = budget.hold(60 * kKiB);
            second = true;
        });
        // Time for the thread to reach hold(). If it starts late, the check still passes, so
        // slowness cannot fail the test.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(second);
    }
    waiting.join();
    EXPECT_TRUE(second);
}

TEST(DecodeBudget, DecodeLargerThanTheBudgetRunsAlone)
{
    DecodeBudget budget(100 * kKiB);
    std::atomic<bool> large{false};
    std::thread waiting;
    {
        // A hold of 1 byte is enough to keep the oversized request waiting.
        const QSemaphoreReleaser small = budget.hold(1);
        waiting = std::thread([&] {
            const QSemaphoreReleaser hold = budget.hold(5'000 * kKiB);
            large = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(large);
    }
    waiting.join();
    EXPECT_TRUE(large);
    // Everything was given back.
    const QSemaphoreReleaser all = budget.hold(100 * kKiB);
}

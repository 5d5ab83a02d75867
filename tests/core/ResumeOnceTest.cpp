/*
 * Checks that take() returns true for one caller only, in sequence and when several threads race.
 */
#include "core/ResumeOnce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(ResumeOnce, OnlyTheFirstTakeWins)
{
    ResumeOnce once;
    EXPECT_TRUE(once.take());
    EXPECT_FALSE(once.take());
    EXPECT_FALSE(once.take());
}

TEST(ResumeOnce, OneWinnerAmongRacingThreads)
{
    for (int round = 0; round < 50; ++round) {
        ResumeOnce once;
        std::atomic<int> winners = 0;
        std::atomic<bool> go = false;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                // Spinning on `go` holds the threads back until the four exist, so that their
                // calls overlap; fifty rounds give a race more chances to show.
                while (!go) {
                }
                if (once.take())
                    ++winners;
            });
        }
        go = true;
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(winners, 1);
    }
}

} // namespace

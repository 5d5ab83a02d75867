#include "ftp/DecodeBudget.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(DecodeBudget, DecodeWaitsUntilItsMemoryIsFree)
{
    DecodeBudget budget(100);
    std::atomic<bool> second{false};
    std::thread waiting;
    {
        DecodeBudget::Hold first(budget, 60);
        DecodeBudget::Hold small(budget, 40); // fits beside it
        waiting = std::thread([&] {
            DecodeBudget::Hold hold(budget, 60);
            second = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(second);
    }
    waiting.join();
    EXPECT_TRUE(second);
}

TEST(DecodeBudget, DecodeLargerThanTheBudgetRunsAlone)
{
    DecodeBudget budget(100);
    std::atomic<bool> large{false};
    std::thread waiting;
    {
        DecodeBudget::Hold small(budget, 1);
        waiting = std::thread([&] {
            DecodeBudget::Hold hold(budget, 5'000);
            large = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(large);
    }
    waiting.join();
    EXPECT_TRUE(large);
}

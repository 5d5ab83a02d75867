#include "ui/overview/OverviewPage.h"

#include <gtest/gtest.h>

TEST(OverviewPageGeometry, WideFromTwelveEightyPoints)
{
    EXPECT_TRUE(OverviewPage::isWide(1280, 1.0));
    EXPECT_FALSE(OverviewPage::isWide(1279, 1.0));
}

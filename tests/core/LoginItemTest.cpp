#include "core/LoginItem.h"

#include "core/AppPaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(LoginItem, TestRunsNeverTouchTheUsersLoginItems)
{
    ASSERT_EQ(qgetenv("VORBEL_TEST"), "1");
    EXPECT_FALSE(LoginItem::available());
    EXPECT_FALSE(LoginItem::isOn());
    QString error;
    EXPECT_FALSE(LoginItem::set(true, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QDir(AppPaths::live().configHome + "/autostart").exists());
}

TEST(LoginItem, OnlyTheApplicationItselfMayChangeIt)
{
    // Another program built from this code (here the test runner) is refused
    // even when VORBEL_TEST is not "1".
    qputenv("VORBEL_TEST", "0");
    const bool available = LoginItem::available();
    const bool changed = LoginItem::set(true);
    qputenv("VORBEL_TEST", "1");
    EXPECT_FALSE(available);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(QDir(AppPaths::live().configHome + "/autostart").exists());
}

} // namespace

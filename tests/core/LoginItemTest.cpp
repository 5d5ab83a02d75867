#include "core/LoginItem.h"

#include "TestSupport.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(LoginItem, OnlyTheApplicationItselfMayChangeIt)
{
    // Another program built from this code (here the test runner) is refused.
    const LoginItem item = LoginItem::ofThisProgram();
    EXPECT_FALSE(item.available());
    EXPECT_FALSE(item.isOn());
    QString error;
    EXPECT_FALSE(item.set(true, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QDir(AppPaths::live().configHome + "/autostart").exists());
}

TEST(LoginItem, TurnsTheAutostartEntryOnAndOff)
{
    const testsupport::TempHome home;
    const QString config = home.path() + "/config";
    const QString entry = config + "/autostart/app.vorbel.vivadi.desktop";

    const LoginItem refused(config, QString());
    EXPECT_FALSE(refused.set(true));
    EXPECT_FALSE(QFileInfo::exists(entry));

    const LoginItem item(config, "/opt/vorbel/bin/vorbel-vi-vadi");
    ASSERT_TRUE(item.available());
    EXPECT_FALSE(item.isOn());
    QString error;
    ASSERT_TRUE(item.set(true, &error)) << error.toStdString();
    EXPECT_TRUE(item.isOn());
    EXPECT_TRUE(QFileInfo::exists(entry));
    ASSERT_TRUE(item.set(false, &error)) << error.toStdString();
    EXPECT_FALSE(item.isOn());
}

} // namespace

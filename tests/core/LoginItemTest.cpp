/*
 * Checks when the autostart entry may be changed and that switching it on writes a desktop file
 * below the config folder. available() is the gate: where it is false, isOn() reads as off and
 * set() fails without touching the file. The gate depends on the program path and, through
 * ofProgram, on the VORBEL_TEST variable.
 */
#include "core/LoginItem.h"

#include "TestSupport.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(LoginItem, OnlyTheApplicationItselfMayChangeIt)
{
    // Another program built from this code (here the test runner) is refused.
    const LoginItem item = LoginItem::ofThisProgram();
    EXPECT_FALSE(item.available());
    EXPECT_FALSE(item.isOn());
    QString error;
    EXPECT_FALSE(item.set(true, &error));
    // A refusal leaves the error text empty, so callers must look at the return value.
    EXPECT_TRUE(error.isEmpty());
    // This needs a configHome that has no autostart folder to begin with.
    EXPECT_FALSE(QDir(AppPaths::live().configHome + "/autostart").exists());
}

TEST(LoginItem, TurnsTheAutostartEntryOnAndOff)
{
    const testsupport::TempHome home;
    const QString config = home.path() + "/config";
    const QString entry = config + "/autostart/app.vorbel.vivadi.desktop";

    // An empty program path makes the item unavailable, so no entry is written.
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

TEST(LoginItem, OnlyTheApplicationOutsideATestRunMayChangeIt)
{
    const testsupport::TempHome home;
    const QString config = home.path() + "/config";
    const QString app = "/opt/vorbel/bin/vorbel-vi-vadi";
    const struct {
        const char* program;
        // Only the exact value 1 closes the gate; even "1 " with a trailing blank leaves it open.
        std::optional<const char*> testSwitch; // "VORBEL_TEST"; none: not set
        bool available;
    } cases[] = {
        {"/opt/vorbel/bin/vorbel-vi-vadi", std::nullopt, true},
        {"/opt/vorbel/bin/vorbel-vi-vadi", "1", false},
        {"/opt/vorbel/bin/vorbel-vi-vadi", "", true},
        {"/opt/vorbel/bin/vorbel-vi-vadi", "0", true},
        {"/opt/vorbel/bin/vorbel-vi-vadi", "1 ", true},
        {"/opt/vorbel/bin/vorbel-vi-vadi", "true", true},
        {"/opt/vorbel/bin/core_tests", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        // Unset and empty are separate cases, so the variable is inserted only when the row has a
        // value.
        if (c.testSwitch)
            env.insert("VORBEL_TEST", *c.testSwitch);
        EXPECT_EQ(LoginItem::ofProgram(config, c.program, env).available(), c.available)
            << c.program << " VORBEL_TEST=" << c.testSwitch.value_or("(none)");
    }

    // A test run of the application itself reads an existing entry as off
    // and neither writes nor removes it.
    const QString entry = config + "/autostart/app.vorbel.vivadi.desktop";
    // Built without an environment, this item can create the entry that the test run below must
    // leave alone.
    ASSERT_TRUE(LoginItem(config, app).set(true));
    QProcessEnvironment testRun;
    testRun.insert("VORBEL_TEST", "1");
    const LoginItem item = LoginItem::ofProgram(config, app, testRun);
    EXPECT_FALSE(item.isOn());
    QString error;
    EXPECT_FALSE(item.set(true, &error));
    EXPECT_FALSE(item.set(false, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(entry));
    // With the entry gone, a refused set(true) must not bring it back.
    QFile::remove(entry);
    EXPECT_FALSE(item.set(true, &error));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

} // namespace

/*
 * Writes autostart entries to a temporary config folder and checks their text and whether
 * isEnabled counts them as on. The file is the only state: enable writes it, disable removes it,
 * and isEnabled notices changes made behind the object's back.
 */
#include "platform/XdgAutostart.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(XdgAutostart, EnableWritesAnEntryAndDisableRemovesIt)
{
    testsupport::TempHome home;
    XdgAutostart a(home.paths().configHome, "app.test");
    EXPECT_EQ(a.entryPath(), home.paths().configHome + "/autostart/app.test.desktop");
    EXPECT_FALSE(a.isEnabled());

    QString error;
    ASSERT_TRUE(a.enable("VORBEL VI VADI", "/opt/vorbel/bin/vorbel-vi-vadi", &error)) << error.toStdString();
    EXPECT_TRUE(a.isEnabled());
    const QByteArray entry = read(a.entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nName=VORBEL VI VADI\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/vorbel/bin/vorbel-vi-vadi\"\n"));

    EXPECT_TRUE(a.disable(&error));
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(QFile::exists(a.entryPath()));
    EXPECT_TRUE(a.disable(&error)); // already off
}

TEST(XdgAutostart, ExecIsQuotedSoThePathStaysOneArgument)
{
    testsupport::TempHome home;
    XdgAutostart a(home.paths().configHome, "app.test");
    // Two rules apply in turn. Inside the quoted argument, quote, dollar, backtick and backslash
    // get a backslash in front; then the file format doubles each backslash. So a quote ends up
    // behind two backslashes, and one backslash becomes four. A percent sign is doubled because a
    // single one starts a field code.
    ASSERT_TRUE(a.enable("N", "/home/x/my \"apps\"/$HOME `id`/100%/a\\b", nullptr));
    EXPECT_TRUE(read(a.entryPath()).contains("\nExec=\"/home/x/my \\\\\"apps\\\\\"/\\\\$HOME \\\\`id\\\\`/100%%/a\\\\\\\\b\"\n"))
        << read(a.entryPath()).toStdString();
    // A line break would end the Exec line early, so such a path is refused.
    EXPECT_FALSE(a.enable("N", "/home/x/line\nbreak", nullptr));
}

TEST(XdgAutostart, HiddenOrDisabledEntriesCountAsOff)
{
    testsupport::TempHome home;
    XdgAutostart a(home.paths().configHome, "app.test");
    // Either key alone switches the entry off, also with blanks around the equals sign.
    for (const char* text : {"[Desktop Entry]\nExec=x\nHidden=true\n", "[Desktop Entry]\nX-GNOME-Autostart-enabled = false\n"}) {
        home.write(".config/autostart/app.test.desktop", text);
        EXPECT_FALSE(a.isEnabled()) << text;
    }
    // Hidden stands in another group here, and only the [Desktop Entry] group counts.
    home.write(".config/autostart/app.test.desktop", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n");
    EXPECT_TRUE(a.isEnabled());
}

TEST(XdgAutostart, UnwritableFolderReportsTheReason)
{
    testsupport::TempHome home;
    // A file in place of the config folder makes it impossible to create anything below it, even
    // for root, whom permission bits would not stop.
    home.write("config-is-a-file", "x");
    XdgAutostart a(home.path() + "/config-is-a-file", "app.test");
    QString error;
    EXPECT_FALSE(a.enable("N", "/bin/true", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(a.isEnabled());
}

} // namespace

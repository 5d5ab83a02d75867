// The cameras' password: where it is kept, and what happens when the
// system's credential store cannot keep it.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kSlot = MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword");

// The server of the rig once its password is known.
FTPServer& known(ServerRig& rig)
{
    FTPServer& s = rig.server ? *rig.server : rig.make();
    EXPECT_TRUE(testsupport::waitUntil([&] { return s.passwordKnown(); }));
    return s;
}

// The application stopped and started again on the same machine.
FTPServer& restarted(ServerRig& rig)
{
    rig.server.reset();
    return known(rig);
}

QString keptFile(const ServerRig& rig)
{
    return rig.home.paths().config() + "/ftp-password";
}

// Lets pending store answers and file writes settle.
void settle()
{
    testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(200));
}

} // namespace

TEST(FTPPassword, KnownPasswordIsKeptAndAnEmptyOneReplaced)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    EXPECT_EQ(known(rig).password(), "abcd2345");
    EXPECT_EQ(rig.credentials.writes, 0);

    ServerRig empty;
    empty.credentials.secrets.insert(kSlot, "");
    EXPECT_TRUE(isPasswordText(known(empty).password()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !storedPassword(empty.credentials).isEmpty(); }));
    EXPECT_EQ(storedPassword(empty.credentials), empty.server->password());
}

TEST(FTPPassword, LegacyPasswordMovesIntoTheCredentialStore)
{
    ServerRig rig;
    rig.settings.setValue("ftpPassword", "oldpass9");
    EXPECT_EQ(known(rig).password(), "oldpass9");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.settings.contains("ftpPassword"); }));
    EXPECT_EQ(storedPassword(rig.credentials), "oldpass9");
}

TEST(FTPPassword, RefusingStoreNeverLeavesThePasswordInTheSettings)
{
    ServerRig legacy;
    legacy.credentials.reachable = false;
    legacy.settings.setValue("ftpPassword", "oldpass9");
    FTPServer& s = known(legacy);
    EXPECT_EQ(s.password(), "oldpass9");
    // Moved to the application's private file instead, readable by the user alone.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !legacy.settings.contains("ftpPassword"); }));
    EXPECT_EQ(readFile(keptFile(legacy)), "oldpass9");
    EXPECT_EQ(QFileInfo(keptFile(legacy)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_FALSE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(linesOfKind(legacy.logLines(), "server").size(), 1);
    EXPECT_FALSE(legacy.logLines().join('\n').contains("oldpass9"));
    EXPECT_EQ(restarted(legacy).password(), "oldpass9");

    // Once the store takes it, the private file goes.
    legacy.credentials.reachable = true;
    legacy.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(keptFile(legacy)); }));
    EXPECT_EQ(storedPassword(legacy.credentials), "oldpass9");
    EXPECT_TRUE(legacy.server->passwordStoreError().isEmpty());

    // Without a store and without an earlier password: one for this run, kept nowhere.
    ServerRig none;
    none.credentials.reachable = false;
    FTPServer& t = known(none);
    settle();
    EXPECT_TRUE(isPasswordText(t.password()));
    EXPECT_FALSE(none.settings.contains("ftpPassword"));
    EXPECT_FALSE(QFileInfo::exists(keptFile(none)));
    EXPECT_FALSE(t.passwordStoreError().isEmpty());
}

TEST(FTPPassword, NewPasswordWithARefusingStoreHoldsAfterARestart)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    FTPServer& s = known(rig);
    rig.credentials.reachable = false;
    s.regeneratePassword();
    const QString made = s.password();
    EXPECT_NE(made, "abcd2345");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStoreError().isEmpty(); }));
    EXPECT_FALSE(rig.settings.contains("ftpPassword"));

    EXPECT_EQ(restarted(rig).password(), made);

    // The store answers again: it takes the new password.
    rig.credentials.reachable = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return storedPassword(rig.credentials) == made; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(keptFile(rig)); }));
    EXPECT_EQ(restarted(rig).password(), made);
}

TEST(FTPPassword, StoreUnlockedLaterGivesBackTheKeptPassword)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    rig.credentials.reachable = false; // locked at login
    FTPServer& s = rig.running();
    const QString forNow = s.password();
    EXPECT_TRUE(isPasswordText(forNow));
    EXPECT_NE(forNow, "abcd2345");
    EXPECT_FALSE(s.passwordStoreError().isEmpty());

    QSignalSpy changed(&s, &FTPServer::passwordChanged);
    rig.credentials.reachable = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.password() == "abcd2345"; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(rig.credentials.writes, 0); // the kept password was never overwritten
}

TEST(FTPPassword, NothingWaitsForTheStore)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    rig.credentials.holding = true;
    rig.settings.setValue("ftpEnabled", true);
    FTPServer& s = rig.make();

    // The cameras are let in only once their password is known.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.credentials.waiting() == 1; }));
    settle();
    EXPECT_TRUE(s.password().isEmpty());
    EXPECT_FALSE(s.listening());
    rig.credentials.answer();
    EXPECT_EQ(s.password(), "abcd2345");
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.listeningPorts().size() == 2; }));

    // A new password holds at once; the store takes it when it answers.
    s.regeneratePassword();
    EXPECT_NE(s.password(), "abcd2345");
    EXPECT_EQ(rig.credentials.waiting(), 1);
    rig.credentials.answer();
    EXPECT_EQ(storedPassword(rig.credentials), s.password());
}

TEST(FTPPassword, RandomPasswordsUseTheUnambiguousAlphabet)
{
    QSet<QChar> seen;
    for (int i = 0; i < 300; ++i) {
        const QString p = FTPPassword::random();
        ASSERT_TRUE(isPasswordText(p)) << p.toStdString();
        for (QChar c : p)
            seen.insert(c);
    }
    EXPECT_GT(seen.size(), 25);
}

// The cameras' password: where it is kept, and what happens when the
// system's credential store cannot keep it.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(FTPPassword, KnownPasswordIsKeptAndAnEmptyOneReplaced)
{
    ServerRig rig;
    rig.credentials.secrets.insert(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"), "abcd2345");
    EXPECT_EQ(rig.make().password(), "abcd2345");
    EXPECT_EQ(rig.credentials.writes, 0);

    ServerRig empty;
    empty.credentials.secrets.insert(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"), "");
    EXPECT_TRUE(isPasswordText(empty.make().password()));
    EXPECT_EQ(storedPassword(empty.credentials), empty.server->password());
}


TEST(FTPPassword, LegacyPasswordMovesIntoTheCredentialStore)
{
    ServerRig rig;
    rig.settings.setValue("ftpPassword", "oldpass9");
    EXPECT_EQ(rig.make().password(), "oldpass9");
    EXPECT_EQ(storedPassword(rig.credentials), "oldpass9");
    EXPECT_FALSE(rig.settings.contains("ftpPassword"));
}


TEST(FTPPassword, UnreachableStoreKeepsThePasswordForThisRunOnly)
{
    ServerRig legacy;
    legacy.credentials.reachable = false;
    legacy.settings.setValue("ftpPassword", "oldpass9");
    FTPServer& s = legacy.make();
    EXPECT_EQ(s.password(), "oldpass9");
    EXPECT_EQ(legacy.settings.string("ftpPassword"), "oldpass9"); // not lost
    EXPECT_FALSE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(linesOfKind(legacy.logLines(), "server").size(), 1);
    EXPECT_FALSE(legacy.logLines().join('\n').contains("oldpass9"));

    ServerRig none;
    none.credentials.reachable = false;
    FTPServer& t = none.make();
    EXPECT_TRUE(isPasswordText(t.password()));
    EXPECT_FALSE(none.settings.contains("ftpPassword")); // no plain-text copy
    EXPECT_FALSE(t.passwordStoreError().isEmpty());

    // Once the store answers again, a new password is kept there and the
    // old copy in the settings goes.
    legacy.credentials.reachable = true;
    QSignalSpy changed(&s, &FTPServer::passwordChanged);
    s.regeneratePassword();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(s.password(), "oldpass9");
    EXPECT_EQ(storedPassword(legacy.credentials), s.password());
    EXPECT_FALSE(legacy.settings.contains("ftpPassword"));
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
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


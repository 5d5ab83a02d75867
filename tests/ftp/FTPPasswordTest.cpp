// The cameras' password: where it is kept, and what happens when the
// system's credential store cannot keep it.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // With a locked store and without an earlier password: one for this run,
    // kept nowhere (the store may hold the cameras' password).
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

TEST(FTPPassword, LockedStoreAtStartNeverReplacesTheCamerasPassword)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    rig.credentials.reachable = false; // locked at login
    FTPServer& s = known(rig);
    settle();
    EXPECT_NE(s.password(), "abcd2345");
    EXPECT_EQ(s.passwordStoreError(),
              "ที่เก็บรหัสผ่านล็อกอยู่ — รหัสนี้ใช้ชั่วคราว ปลดล็อกแล้วรหัสเดิมจะกลับมา");
    EXPECT_FALSE(QFileInfo::exists(keptFile(rig)));

    // Unlocked before the next start: the cameras' password is back, untouched.
    rig.credentials.reachable = true;
    EXPECT_EQ(restarted(rig).password(), "abcd2345");
    settle();
    EXPECT_EQ(rig.credentials.writes, 0);
    EXPECT_TRUE(rig.server->passwordStoreError().isEmpty());
}

// Many desktops run no secret service: the password lives in the private
// file and holds from start to start; a service that appears later takes it.
TEST(FTPPassword, WithoutASecretServiceThePasswordHoldsAcrossStarts)
{
    ServerRig rig;
    rig.credentials.present = false;
    FTPServer& s = known(rig);
    const QString made = s.password();
    EXPECT_TRUE(isPasswordText(made));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStoreError().isEmpty(); }));
    EXPECT_EQ(s.passwordStoreError(), "เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
    EXPECT_EQ(readFile(keptFile(rig)), made.toUtf8());
    EXPECT_FALSE(rig.logLines().join('\n').contains(made));

    for (int start = 0; start < 2; ++start)
        EXPECT_EQ(restarted(rig).password(), made);

    rig.credentials.present = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(keptFile(rig)); }));
    EXPECT_EQ(storedPassword(rig.credentials), made);
    EXPECT_TRUE(rig.server->passwordStoreError().isEmpty());
    EXPECT_EQ(restarted(rig).password(), made);
}

// The private file is never readable by others, not even for a moment:
// it is made with its final mode, whatever the umask.
TEST(FTPPassword, PrivateFileIsPrivateFromItsCreation)
{
    ServerRig rig;
    rig.credentials.reachable = false;
    rig.settings.setValue("ftpPassword", "oldpass9"); // to be moved out of the settings
    const QString dir = QFileInfo(keptFile(rig)).absolutePath();
    ASSERT_TRUE(QDir().mkpath(dir));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir).constData(), IN_CREATE | IN_ATTRIB), 0);
    const mode_t before = umask(0);
    known(rig);
    const bool kept = testsupport::waitUntil([&] { return readFile(keptFile(rig)) == "oldpass9"; });
    umask(before);
    ASSERT_TRUE(kept);
    EXPECT_EQ(QFileInfo(keptFile(rig)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // No file of the folder had its mode changed after it was made.
    alignas(inotify_event) char buffer[4096];
    int created = 0;
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            EXPECT_FALSE(e->mask & IN_ATTRIB) << e->name;
            created += (e->mask & IN_CREATE) ? 1 : 0;
            p += sizeof(inotify_event) + e->len;
        }
    }
    EXPECT_GE(created, 1);
    close(watch);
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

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

#include <functional>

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

// The FTP log's lines about where the password comes from.
QStringList passwordLines(const ServerRig& rig)
{
    return linesOfKind(rig.logLines(), "password");
}

const QString kFromKeyring = QStringLiteral("รหัสกล้องมาจาก: ที่เก็บรหัสผ่านของระบบ");
const QString kFromFile = QStringLiteral("รหัสกล้องมาจาก: ไฟล์ของแอพ");
const QString kFromSettings = QStringLiteral("รหัสกล้องมาจาก: การตั้งค่าของแอพรุ่นก่อน");
const QString kFromNew = QStringLiteral("รหัสกล้องมาจาก: สุ่มใหม่");
const QString kFromStandIn = QStringLiteral("รหัสกล้องมาจาก: รหัสชั่วคราว (ที่เก็บรหัสผ่านล็อกอยู่)");
const QString kNoService =
    QStringLiteral("เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้ (no secret service)");
const QString kLocked =
    QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ — รหัสนี้ใช้ชั่วคราว ปลดล็อกแล้วรหัสเดิมจะกลับมา (the keyring is locked)");
const QString kStaleFile = QStringLiteral("ลบไฟล์รหัสของแอพที่ค้างไว้ — ที่เก็บรหัสผ่านมีรหัสกล้องอยู่แล้ว");
const QString kStaleLegacy =
    QStringLiteral("ลบรหัสในการตั้งค่าของแอพรุ่นก่อน — ที่เก็บรหัสผ่านมีรหัสกล้องอยู่แล้ว");

QString setAside(const char* why)
{
    return QStringLiteral("ไฟล์รหัสผ่าน FTP ของแอพใช้ไม่ได้ (") + QString::fromUtf8(why)
        + QStringLiteral(") — ย้ายไปไว้เป็น ftp-password.set-aside แล้ว ไม่ได้นำรหัสในไฟล์มาใช้");
}

// Writes `bytes` to `path` with `mode`, whatever the umask.
void plant(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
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
    legacy.credentials.present = false; // no secret service in this session
    legacy.settings.setValue("ftpPassword", "oldpass9");
    FTPServer& s = known(legacy);
    EXPECT_EQ(s.password(), "oldpass9");
    // Moved to the application's private file instead, readable by the user alone.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !legacy.settings.contains("ftpPassword"); }));
    EXPECT_EQ(readFile(keptFile(legacy)), "oldpass9");
    EXPECT_EQ(QFileInfo(keptFile(legacy)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_FALSE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(passwordLines(legacy).filter(kNoService).size(), 1);
    EXPECT_FALSE(legacy.logLines().join('\n').contains("oldpass9"));
    EXPECT_EQ(restarted(legacy).password(), "oldpass9");

    // Once a store that holds none takes it, the private file goes.
    legacy.credentials.present = true;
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

// A new password that the locked keyring refuses holds for the run and goes
// into the keyring once it is unlocked; it is never kept in a file beside
// a keyring, whose password wins at the next start.
TEST(FTPPassword, NewPasswordARefusingStoreTakesOnceUnlocked)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    FTPServer& s = known(rig);
    rig.credentials.reachable = false;
    s.regeneratePassword();
    const QString made = s.password();
    EXPECT_NE(made, "abcd2345");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStoreError().isEmpty(); }));
    EXPECT_EQ(s.passwordStoreError(),
              "ที่เก็บรหัสผ่านยังไม่รับรหัสนี้ — ใช้ได้จนกว่าจะปิดแอพ ปลดล็อกที่เก็บรหัสผ่านแล้วแอพจะเก็บให้เอง");
    EXPECT_FALSE(s.passwordStandIn());
    EXPECT_FALSE(rig.settings.contains("ftpPassword"));
    EXPECT_FALSE(QFileInfo::exists(keptFile(rig)));

    // The store answers again: it takes the new password.
    rig.credentials.reachable = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return storedPassword(rig.credentials) == made; }));
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(restarted(rig).password(), made);

    // Left unkept at quit: the keyring's password is the cameras' again.
    rig.credentials.reachable = false;
    rig.server->regeneratePassword();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.server->passwordStoreError().isEmpty(); }));
    rig.credentials.reachable = true;
    EXPECT_EQ(restarted(rig).password(), made);
}

// A new password the store does not take serves all the same; the text
// beside it says why, and only a store without a keyring to keep it in
// leaves it to the private file (before the mend: "unlock the store", and
// gone at the next start).
TEST(FTPPassword, ANewPasswordTheStoreDoesNotTakeSaysWhy)
{
    enum class Store { locked, silent, noKeyring, gone };
    const struct {
        const char* name;
        Store store;
        QString note;
        bool fileKept;
    } cases[] = {
        {"locked", Store::locked,
         QStringLiteral("ที่เก็บรหัสผ่านยังไม่รับรหัสนี้ — ใช้ได้จนกว่าจะปิดแอพ ปลดล็อกที่เก็บรหัสผ่านแล้วแอพจะเก็บให้เอง"),
         false},
        {"no answer", Store::silent,
         QStringLiteral("ที่เก็บรหัสผ่านไม่ตอบ — รหัสนี้ใช้ได้จนกว่าจะปิดแอพ ที่เก็บรหัสผ่านตอบแล้วแอพจะเก็บให้เอง"), false},
        {"no keyring", Store::noKeyring,
         QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ยังไม่ได้ตั้งค่า — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้"), true},
        {"no secret service", Store::gone,
         QStringLiteral("ติดต่อที่เก็บรหัสผ่านไม่ได้ — รหัสนี้ใช้ได้จนกว่าจะปิดแอพ ที่เก็บรหัสผ่านกลับมาทำงานแล้วแอพจะเก็บให้เอง"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        rig.credentials.secrets.insert(kSlot, "abcd2345");
        FTPServer& s = known(rig);
        rig.credentials.reachable = c.store != Store::locked;
        rig.credentials.answering = c.store != Store::silent;
        rig.credentials.collection = c.store != Store::noKeyring;
        rig.credentials.present = c.store != Store::gone;
        s.regeneratePassword();
        const QString made = s.password();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStoreError().isEmpty(); }));
        EXPECT_EQ(s.passwordStoreError(), c.note);
        EXPECT_EQ(s.password(), made);
        EXPECT_FALSE(s.passwordStandIn());
        EXPECT_EQ(readFile(keptFile(rig)), c.fileKept ? made.toUtf8() : QByteArray());
        EXPECT_EQ(storedPassword(rig.credentials), "abcd2345");
        if (c.fileKept) {
            EXPECT_EQ(restarted(rig).password(), made);
        }
    }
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
    EXPECT_TRUE(s.passwordStandIn());

    QSignalSpy changed(&s, &FTPServer::passwordChanged);
    QSignalSpy standIn(&s, &FTPServer::passwordStandInChanged);
    rig.credentials.reachable = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.password() == "abcd2345"; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    EXPECT_FALSE(s.passwordStandIn());
    EXPECT_EQ(standIn.count(), 1);
    EXPECT_EQ(rig.credentials.writes, 0); // the kept password was never overwritten
}

// A keyring that comes back without a word (unlocked, its service started
// again or answering again, no signal seen) gives the cameras' password back
// at the server's next 15-second check; each check looks without asking the
// user, and none is made while the password is the keyring's. Before the
// mend nothing looked again: the stand-in served until a restart.
TEST(FTPPassword, TheNextCheckGivesBackTheKeptPassword)
{
    enum class Refusal { locked, unreachable, silent };
    const struct {
        const char* name;
        Refusal refusal;
        StandInReason reason;
    } cases[] = {
        {"locked", Refusal::locked, StandInReason::locked},
        {"no secret service", Refusal::unreachable, StandInReason::unreachable},
        {"no answer", Refusal::silent, StandInReason::noAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        rig.credentials.secrets.insert(kSlot, "abcd2345");
        EXPECT_EQ(known(rig).password(), "abcd2345"); // an earlier normal start
        rig.server.reset();
        const auto refuse = [&](bool on) {
            rig.credentials.reachable = !(on && c.refusal == Refusal::locked);
            rig.credentials.present = !(on && c.refusal == Refusal::unreachable);
            rig.credentials.answering = !(on && c.refusal == Refusal::silent);
        };
        refuse(true);
        FTPServer& s = known(rig);
        ASSERT_TRUE(s.passwordStandIn());
        EXPECT_EQ(s.passwordStandInReason(), c.reason);
        const QString standIn = s.password();
        const int reads = rig.credentials.reads;

        // Still refused: the stand-in goes on serving.
        rig.credentials.holding = true;
        s.tick();
        ASSERT_EQ(rig.credentials.waiting(), 1);
        rig.credentials.answer();
        EXPECT_EQ(s.password(), standIn);
        EXPECT_TRUE(s.passwordStandIn());
        EXPECT_EQ(s.passwordStandInReason(), c.reason);

        // Back, unannounced.
        refuse(false);
        s.tick();
        ASSERT_EQ(rig.credentials.waiting(), 1);
        rig.credentials.answer();
        EXPECT_EQ(s.password(), "abcd2345");
        EXPECT_FALSE(s.passwordStandIn());
        EXPECT_TRUE(s.passwordStoreError().isEmpty());
        EXPECT_EQ(rig.credentials.checks, 2);
        EXPECT_EQ(rig.credentials.reads, reads); // never the read that may prompt
        EXPECT_EQ(rig.credentials.writes, 0);

        s.tick();
        EXPECT_EQ(rig.credentials.waiting(), 0);
        EXPECT_EQ(rig.credentials.checks, 2);
    }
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

// Whatever sits at the private file's path, or under the settings' old key,
// never replaces the password the keyring holds: the file counts only where
// the session has no secret service, or moves into a keyring that holds
// none; a link, a FIFO, a file of another mode, size or owner is set aside,
// never read, and said on the FTP page. Each change of where the password
// comes from is logged, never the password.
TEST(FTPPassword, FilesAndOldSettingsNeverReplaceTheKeyringsPassword)
{
    enum class Store { holds, empty, locked, none };
    enum class Planted { nothing, file, link, openMode, tooBig, otherOwner, fifo };
    enum class After { gone, planted, password }; // what the file's path holds afterwards
    struct Case {
        const char* name;
        Store store;
        Planted planted;
        bool legacy;
        const char* password; // empty: a new one
        After file;
        const char* refusal; // set aside, and why; null: nothing set aside
        bool legacyLeft;
        const char* stored; // what the store holds afterwards
        QStringList log;
    };
    const QString held = QStringLiteral("abcd2345");
    const QString filed = QStringLiteral("filepas2");
    const QString old = QStringLiteral("oldpass9");
    const QString target = QStringLiteral("planted2"); // behind a link
    const QList<Case> cases{
        {"stale file, keyring holds one", Store::holds, Planted::file, false, "abcd2345", After::gone, nullptr, false,
         "abcd2345", {kFromKeyring, kStaleFile}},
        {"old settings key, keyring holds one", Store::holds, Planted::nothing, true, "abcd2345", After::gone, nullptr,
         false, "abcd2345", {kFromKeyring, kStaleLegacy}},
        {"old settings key, empty keyring", Store::empty, Planted::nothing, true, "oldpass9", After::gone, nullptr,
         false, "oldpass9", {kFromSettings, kFromKeyring}},
        {"old settings key, no secret service", Store::none, Planted::nothing, true, "oldpass9", After::password,
         nullptr, false, "", {kFromSettings, kFromFile, kNoService}},
        {"old settings key, locked keyring", Store::locked, Planted::nothing, true, "", After::gone, nullptr, true,
         "abcd2345", {kFromStandIn, kLocked}},
        {"file, no secret service", Store::none, Planted::file, false, "filepas2", After::planted, nullptr, false, "",
         {kFromFile, kNoService}},
        {"file, empty keyring", Store::empty, Planted::file, false, "filepas2", After::gone, nullptr, false,
         "filepas2", {kFromFile, kFromKeyring}},
        {"file, locked keyring", Store::locked, Planted::file, false, "", After::planted, nullptr, false, "abcd2345",
         {kFromStandIn, kLocked}},
        {"link, keyring holds one", Store::holds, Planted::link, false, "abcd2345", After::gone, "เป็นลิงก์", false,
         "abcd2345", {kFromKeyring, setAside("เป็นลิงก์")}},
        {"link, no secret service", Store::none, Planted::link, false, "", After::password, "เป็นลิงก์", false, "",
         {setAside("เป็นลิงก์"), kFromNew, kFromFile, kNoService}},
        {"readable by others", Store::none, Planted::openMode, false, "", After::password, "สิทธิ์ของไฟล์ไม่ใช่ 0600",
         false, "", {setAside("สิทธิ์ของไฟล์ไม่ใช่ 0600"), kFromNew, kFromFile, kNoService}},
        {"too big", Store::none, Planted::tooBig, false, "", After::password, "ใหญ่เกิน 1 KB", false, "",
         {setAside("ใหญ่เกิน 1 KB"), kFromNew, kFromFile, kNoService}},
        {"another user's", Store::none, Planted::otherOwner, false, "", After::password, "เป็นไฟล์ของผู้ใช้อื่น", false,
         "", {setAside("เป็นไฟล์ของผู้ใช้อื่น"), kFromNew, kFromFile, kNoService}},
        // Last: before the mend, the FIFO held the file queue for good.
        {"FIFO", Store::none, Planted::fifo, false, "", After::password, "ไม่ใช่ไฟล์ธรรมดา", false, "",
         {setAside("ไม่ใช่ไฟล์ธรรมดา"), kFromNew, kFromFile, kNoService}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.planted == Planted::otherOwner && geteuid() != 0)
            continue; // only the superuser can give a file away
        ServerRig rig;
        const QString path = keptFile(rig);
        const QString elsewhere = rig.home.path() + "/elsewhere";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        switch (c.planted) {
        case Planted::nothing: break;
        case Planted::file: plant(path, filed.toUtf8(), 0600); break;
        case Planted::link:
            plant(elsewhere, target.toUtf8(), 0600);
            ASSERT_TRUE(QFile::link(elsewhere, path));
            break;
        case Planted::openMode: plant(path, filed.toUtf8(), 0644); break;
        case Planted::tooBig: plant(path, QByteArray(1025, 'a'), 0600); break;
        case Planted::otherOwner:
            plant(path, filed.toUtf8(), 0600);
            ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            break;
        case Planted::fifo: ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        }
        if (c.legacy)
            rig.settings.setValue("ftpPassword", old);
        if (c.store != Store::empty && c.store != Store::none)
            rig.credentials.secrets.insert(kSlot, held);
        rig.credentials.reachable = c.store != Store::locked;
        rig.credentials.present = c.store != Store::none;

        FTPServer& s = known(rig);
        if (c.planted == Planted::fifo) {
            EXPECT_EQ(rig.running().listeningPorts(), rig.env.ports); // nothing waits on the FIFO
        }
        const QString setAsidePath = path + ".set-aside";
        const auto fileAfter = [&]() -> std::optional<QByteArray> {
            const QFileInfo at(path);
            if (!at.exists() && !at.isSymLink())
                return std::nullopt;
            if (at.isSymLink() || !at.isFile())
                return QByteArray("(not a plain file)"); // never opened here: a FIFO would hold the test
            return readFile(path);
        };
        const auto expectedFile = [&]() -> std::optional<QByteArray> {
            switch (c.file) {
            case After::gone: return std::nullopt;
            case After::planted: return filed.toUtf8();
            case After::password: return s.password().toUtf8();
            }
            return std::nullopt;
        };
        // The start's last step is its last log line and what it left at the path.
        EXPECT_TRUE(testsupport::waitUntil([&] { return passwordLines(rig) == c.log && fileAfter() == expectedFile(); }))
            << passwordLines(rig).join('\n').toStdString();

        if (*c.password) {
            EXPECT_EQ(s.password(), c.password);
        } else {
            EXPECT_TRUE(isPasswordText(s.password()) && s.password() != held && s.password() != filed
                        && s.password() != old && s.password() != target)
                << s.password().toStdString();
        }
        EXPECT_EQ(storedPassword(rig.credentials), c.stored);
        if (c.store == Store::holds || c.store == Store::locked) {
            EXPECT_EQ(rig.credentials.writes, 0);
        }
        EXPECT_EQ(rig.settings.contains("ftpPassword"), c.legacyLeft);
        EXPECT_EQ(s.passwordStandIn(), c.store == Store::locked);
        EXPECT_EQ(QFileInfo::exists(setAsidePath) || QFileInfo(setAsidePath).isSymLink(), c.refusal != nullptr);
        EXPECT_EQ(s.lastError(), c.refusal ? setAside(c.refusal) : QString()); // said on the FTP page
        if (c.planted == Planted::link) {
            EXPECT_TRUE(QFileInfo(setAsidePath).isSymLink());
            EXPECT_EQ(readFile(elsewhere), target.toUtf8()); // never followed
        }
        const QString log = rig.logLines().join('\n');
        for (const QString& secret : {held, filed, old, target, s.password()})
            EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
}

// A start without a session bus between two normal starts leaves the
// keyring's password as it was.
TEST(FTPPassword, AStartWithoutASessionBusLeavesTheKeyringsPassword)
{
    ServerRig rig;
    rig.credentials.secrets.insert(kSlot, "abcd2345");
    EXPECT_EQ(known(rig).password(), "abcd2345");

    // A stand-in serves meanwhile, kept nowhere (it was kept in the file
    // before, and given out as the cameras' password).
    rig.credentials.present = false;
    const QString meanwhile = restarted(rig).password();
    EXPECT_NE(meanwhile, "abcd2345");
    EXPECT_TRUE(rig.server->passwordStandIn());
    EXPECT_FALSE(QFileInfo::exists(keptFile(rig)));

    rig.credentials.present = true;
    EXPECT_EQ(restarted(rig).password(), "abcd2345");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(keptFile(rig)); }));
    EXPECT_EQ(storedPassword(rig.credentials), "abcd2345");
    EXPECT_EQ(rig.credentials.writes, 0);
    EXPECT_EQ(restarted(rig).password(), "abcd2345");
}

// Once the password has lived in a keyring, a start without a secret
// service (no session bus, or the keyring's service not running yet) is as
// one with a locked keyring: a stand-in serves, kept nowhere, the page says
// why, and the kept password comes back with the service, by itself and at
// the next start. A secret service that does not answer may hold it as
// well. Only where no keyring ever kept it (no secret service, or one that
// has no keyring to keep it in) does the private file keep a password of its
// own, and the page says which. The settings note that the password lived in
// a keyring, never the password; no password reaches the log.
TEST(FTPPassword, AKeyringOutOfReachIsNotAKeyringGone)
{
    enum class Store { present, goneAfterKeyring, neverHad, locked, emptied, silent, noKeyring };
    const QString kept = QStringLiteral("abcd2345");
    const struct {
        const char* name;
        Store store;
        bool standIn;
        StandInReason reason; // while a stand-in serves
        QString note;     // beside the password
        bool fileKept;    // the private file keeps what serves
    } cases[] = {
        {"keyring present", Store::present, false, {}, {}, false},
        {"no secret service after a keyring", Store::goneAfterKeyring, true, StandInReason::unreachable,
         FTPPassword::unreachableNote, false},
        {"no secret service ever", Store::neverHad, false, {},
         QStringLiteral("เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้"), true},
        {"keyring locked", Store::locked, true, StandInReason::locked, FTPPassword::standInNote, false},
        {"keyring holds an empty one", Store::emptied, false, {}, {}, false},
        // Before the mend: called locked.
        {"secret service does not answer", Store::silent, true, StandInReason::noAnswer, FTPPassword::noAnswerNote,
         false},
        // Before the mend: a password for this run only, "unlock the store" said beside it.
        {"secret service without a keyring", Store::noKeyring, false, {},
         QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ยังไม่ได้ตั้งค่า — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        const bool neverHad = c.store == Store::neverHad || c.store == Store::noKeyring;
        if (!neverHad) {
            rig.credentials.secrets.insert(kSlot, kept);
            EXPECT_EQ(known(rig).password(), kept); // an earlier normal start
            EXPECT_TRUE(rig.settings.boolean(FTPPassword::keyringKey));
            rig.server.reset();
        }
        if (c.store == Store::emptied)
            rig.credentials.secrets.insert(kSlot, "");
        rig.credentials.present = c.store != Store::goneAfterKeyring && c.store != Store::neverHad;
        rig.credentials.reachable = c.store != Store::locked;
        rig.credentials.answering = c.store != Store::silent;
        rig.credentials.collection = c.store != Store::noKeyring;
        FTPServer& s = known(rig);
        ASSERT_TRUE(testsupport::waitUntil([&] { return s.passwordStoreError() == c.note; }))
            << s.passwordStoreError().toStdString();
        const QString serving = s.password();
        EXPECT_EQ(serving == kept, c.store == Store::present);
        EXPECT_TRUE(isPasswordText(serving));
        EXPECT_EQ(s.passwordStandIn(), c.standIn);
        if (c.standIn) {
            EXPECT_EQ(s.passwordStandInReason(), c.reason);
        }
        EXPECT_EQ(QFileInfo::exists(keptFile(rig)), c.fileKept);
        if (c.fileKept) {
            EXPECT_EQ(readFile(keptFile(rig)), serving.toUtf8());
        }
        if (!neverHad && c.store != Store::emptied) {
            EXPECT_EQ(storedPassword(rig.credentials), kept);
            EXPECT_EQ(rig.credentials.writes, 0);
        }

        // The service runs again (unlocked): the kept password is back, by
        // itself and at the next start; a password of the file, or one made
        // for an empty keyring, moves in.
        const QString expected = neverHad || c.store == Store::emptied ? serving : kept;
        rig.credentials.present = true;
        rig.credentials.reachable = true;
        rig.credentials.answering = true;
        rig.credentials.collection = true;
        rig.credentials.announce();
        ASSERT_TRUE(testsupport::waitUntil([&] { return s.password() == expected && !s.passwordStandIn(); }));
        ASSERT_TRUE(testsupport::waitUntil([&] { return storedPassword(rig.credentials) == expected; }));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(keptFile(rig)); })); // a keyring holds it
        EXPECT_TRUE(s.passwordStoreError().isEmpty());
        EXPECT_EQ(restarted(rig).password(), expected);
        EXPECT_TRUE(rig.settings.boolean(FTPPassword::keyringKey));

        rig.settings.flush();
        const QByteArray settingsFile = readFile(rig.home.paths().settingsFile());
        const QString log = rig.logLines().join('\n');
        for (const QString& secret : {kept, serving}) {
            EXPECT_FALSE(settingsFile.contains(secret.toUtf8())) << secret.toStdString();
            EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
        }
    }
}

// The private file is never readable by others, not even for a moment:
// it is made with its final mode, whatever the umask.
TEST(FTPPassword, PrivateFileIsPrivateFromItsCreation)
{
    ServerRig rig;
    rig.credentials.present = false;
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

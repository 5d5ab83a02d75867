// The cameras' password with the desktop's real keyring, as the keyring
// changes while the application runs.
#include "DesktopKeyring.h"
#include "FtpTestClient.h"
#include "ServerRig.h"

#include "platform/KeychainCredentialStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kService = QStringLiteral("app.vorbel.vivadi");
const QString kKey = QStringLiteral("ftpPassword");
const QString kKept = QStringLiteral("abcd2345");
const QByteArray kLoginPassword = "login-password";

// A camera's login with `password`: the reply to its password.
QString login(const ServerRig& rig, const QString& password)
{
    const quint16 port = rig.ftpPort();
    return onWorker([=] {
        FtpTestClient c(QStringLiteral("127.0.0.1"), port);
        c.connect();
        return c.login(QStringLiteral("vorbel"), password);
    });
}

// How the keyring stands when the application starts, and how it comes back.
struct Recovery {
    const char* name;
    std::function<bool(testsupport::DesktopKeyring&)> atStart;
    StandInReason reason;
    QString note; // beside the stand-in password
    std::function<bool(testsupport::DesktopKeyring&)> back;
};

void PrintTo(const Recovery& r, std::ostream* os)
{
    *os << r.name;
}

// Started as a login without the keyring's password leaves it: locked.
bool startedLocked(testsupport::DesktopKeyring& keyring)
{
    keyring.stop();
    return keyring.start(std::nullopt);
}

} // namespace

// Started while the keyring cannot give the cameras' password, the
// application serves a stand-in and the cameras' logins are refused; once
// the keyring can be read (unlocked through its own unlock, its service
// started again by a new login, or answering again), the next check gives
// the kept password back without a restart: a camera logs in with it and
// the stand-in's texts clear. (One bus a process: each way is a test of its
// own.) Before the mend, a service started again kept refusing: "The
// session does not exist".
class FTPPasswordKeyring : public ::testing::TestWithParam<Recovery> {};

TEST_P(FTPPasswordKeyring, TheKeptPasswordServesAgainAtTheNextCheck)
{
    const Recovery& c = GetParam();
    testsupport::DesktopKeyring keyring;
    keyring.nameLoginKeyring();
    if (!keyring.available() || !keyring.start(kLoginPassword))
        GTEST_SKIP() << "no desktop keyring could be started";
    ASSERT_TRUE(keyring.keep(kService, kKey, kKept));
    ASSERT_TRUE(c.atStart(keyring));

    KeychainCredentialStore store(std::chrono::seconds(3));
    ServerRig rig;
    rig.env.credentials = &store;
    FTPServer& s = rig.running();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.passwordStandIn(); }));
    EXPECT_EQ(s.passwordStandInReason(), c.reason);
    EXPECT_EQ(s.passwordStoreError(), c.note);
    EXPECT_NE(s.password(), kKept);
    EXPECT_TRUE(login(rig, kKept).startsWith(QStringLiteral("530"))) << login(rig, kKept).toStdString();

    ASSERT_TRUE(c.back(keyring));
    s.tick();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStandIn(); }))
        << s.passwordStoreError().toStdString();
    EXPECT_EQ(s.password(), kKept);
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    const QString reply = login(rig, kKept);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("230"))) << reply.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    FTPPassword, FTPPasswordKeyring,
    ::testing::Values(
        Recovery{"LockedThenUnlocked", startedLocked, StandInReason::locked, FTPPassword::standInNote,
                 [](testsupport::DesktopKeyring& k) { return k.unlock(kLoginPassword); }},
        Recovery{"LockedThenStartedAgainUnlocked", startedLocked, StandInReason::locked, FTPPassword::standInNote,
                 [](testsupport::DesktopKeyring& k) {
                     k.stop();
                     return k.start(kLoginPassword);
                 }},
        Recovery{"SilentThenAnswering",
                 [](testsupport::DesktopKeyring& k) {
                     k.pause();
                     return true;
                 },
                 StandInReason::noAnswer, FTPPassword::noAnswerNote,
                 [](testsupport::DesktopKeyring& k) {
                     k.resume();
                     return true;
                 }}),
    [](const ::testing::TestParamInfo<Recovery>& info) { return std::string(info.param.name); });

// A keyring service on which no keyring was ever made refuses to keep the
// password; that is no locked keyring. The application's private file keeps
// it, as where no service runs: the cameras log in with it, the page says
// so, and it holds across starts. Before the mend the page said to unlock
// the store, and every start made a new password.
TEST(FTPPasswordKeyring, AServiceWithoutAKeyringLeavesThePasswordToTheFile)
{
    testsupport::DesktopKeyring keyring;
    if (!keyring.available() || !keyring.start(std::nullopt))
        GTEST_SKIP() << "no desktop keyring could be started";
    KeychainCredentialStore store;
    ServerRig rig;
    rig.env.credentials = &store;
    FTPServer& s = rig.running();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.passwordStoreError().isEmpty(); }));
    EXPECT_EQ(s.passwordStoreError(), FTPPassword::noCollectionNote);
    EXPECT_FALSE(s.passwordStandIn());
    const QString password = s.password();
    EXPECT_EQ(readFile(rig.home.paths().config() + QStringLiteral("/ftp-password")), password.toUtf8());
    const QString reply = login(rig, password);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("230"))) << reply.toStdString();

    rig.server.reset();
    FTPServer& again = rig.running();
    ASSERT_TRUE(testsupport::waitUntil([&] { return again.passwordStoreError() == FTPPassword::noCollectionNote; }));
    EXPECT_EQ(again.password(), password);
}

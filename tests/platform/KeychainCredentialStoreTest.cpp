#include "platform/KeychainCredentialStore.h"

#include "DesktopKeyring.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kService = QStringLiteral("app.vorbel.vivadi.test");
const QString kKey = QStringLiteral("ftpPassword");

// One read or write of the store, waited for.
struct Call {
    std::optional<CredentialStore::Result> result;
    CredentialStore::Reply reply()
    {
        return [this](const CredentialStore::Result& r) { result = r; };
    }
    CredentialStore::Status status()
    {
        EXPECT_TRUE(testsupport::waitUntil([this] { return result.has_value(); }, std::chrono::seconds(60)));
        return result ? result->status : CredentialStore::Status::ok;
    }
};

const QByteArray kLoginPassword = "login-password";

// The desktop's keyring, its login keyring unlocked with its password, as
// after a login.
struct LoggedIn : testsupport::DesktopKeyring {
    bool ready = false;
    LoggedIn()
    {
        nameLoginKeyring();
        ready = available() && start(kLoginPassword);
    }
};

// The desktop's prompter, which the keyring asks to show its dialogs (the
// password to unlock a keyring): this one never answers, as a dialog left
// open does.
class SilentPrompter : public QDBusVirtualObject {
public:
    explicit SilentPrompter(QDBusConnection c)
        : m_bus(std::move(c))
    {
        m_bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter"));
        m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
    }
    ~SilentPrompter() override { close(); }
    // The dialog goes away unanswered.
    void close()
    {
        m_bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        m_bus.unregisterService(QStringLiteral("org.gnome.keyring.SystemPrompter"));
    }
    int prompts() const { return m_prompts; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection&) override
    {
        m_prompts += m.member() == QLatin1String("BeginPrompting") ? 1 : 0;
        return true; // and never answered
    }

private:
    QDBusConnection m_bus;
    int m_prompts = 0;
};

// Waits until the store's jobs have ended, also those it answered for at
// its time limit, so that nothing is left running when the test ends. (A
// finished job goes at the next turn of an event loop; the test runs none.)
bool jobsEnded(const KeychainCredentialStore& store)
{
    return testsupport::waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return store.findChildren<QObject*>().isEmpty();
        },
        std::chrono::seconds(60));
}

} // namespace

// Without a session bus no secret service can be reached: the store says so
// at once and never falls back to a plain-text copy.
TEST(KeychainCredentialStore, WithoutASecretServiceAnswersNoService)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    KeychainCredentialStore store(std::chrono::seconds(5));
    QElapsedTimer t;
    t.start();
    std::optional<CredentialStore::Result> written;
    std::optional<CredentialStore::Result> read;
    store.write(kService, kKey, "plain-secret-42", [&](const CredentialStore::Result& r) { written = r; });
    store.read(kService, kKey, [&](const CredentialStore::Result& r) { read = r; });
    EXPECT_FALSE(written || read); // answers come later, never inside the call
    ASSERT_TRUE(testsupport::waitUntil([&] { return written && read; }, std::chrono::seconds(5)));
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(written->status, CredentialStore::Status::noService);
    EXPECT_FALSE(written->error.isEmpty());
    EXPECT_EQ(read->status, CredentialStore::Status::noService);

    QDirIterator files(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(f.readAll().contains("plain-secret-42")) << f.fileName().toStdString();
    }
}

// A session bus on which no secret service runs or can be started: none is
// listed, or the one listed cannot start (stopped for good, its program
// failing or gone). No store can keep the password; that is not a locked
// keyring. (One bus a process: the session bus connections are kept for the
// process's life, so each case runs as a test of its own.)
struct NoStoreCase {
    const char* name;
    QList<testsupport::PrivateBus::Activatable> listed;
};

void PrintTo(const NoStoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeychainWithoutAStore : public ::testing::TestWithParam<NoStoreCase> {};

TEST_P(KeychainWithoutAStore, AnswersNoService)
{
    testsupport::DesktopKeyring session(GetParam().listed);
    if (!session.busRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    KeychainCredentialStore store;
    Call read, write;
    store.read(kService, kKey, read.reply());
    store.write(kService, kKey, "plain-secret-42", write.reply());
    EXPECT_EQ(read.status(), CredentialStore::Status::noService);
    EXPECT_EQ(write.status(), CredentialStore::Status::noService);
}

INSTANTIATE_TEST_SUITE_P(
    KeychainCredentialStore, KeychainWithoutAStore,
    ::testing::Values(
        NoStoreCase{"NoneListed", {}},
        NoStoreCase{"SecretServiceFailsToStart", {{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/bin/false")}}},
        NoStoreCase{"SecretServiceProgramGone",
                    {{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/nonexistent/gnome-keyring-daemon --start")}}},
        NoStoreCase{"WalletFailsToStart", {{QStringLiteral("org.kde.kwalletd5"), QStringLiteral("/bin/false")}}}),
    [](const ::testing::TestParamInfo<NoStoreCase>& info) { return std::string(info.param.name); });

// A locked keyring hides its items from a lookup; it must not read as
// empty, or a new password would replace the one the cameras hold.
TEST(KeychainCredentialStore, LockedKeyringIsNeverTakenForAnEmptyOne)
{
    LoggedIn session;
    if (!session.ready)
        GTEST_SKIP() << "no desktop keyring could be started";
    KeychainCredentialStore store;
    Call absent, written, kept;
    store.read(kService, kKey, absent.reply());
    ASSERT_EQ(absent.status(), CredentialStore::Status::notFound);
    store.write(kService, kKey, "abcd2345", written.reply());
    ASSERT_EQ(written.status(), CredentialStore::Status::ok);
    store.read(kService, kKey, kept.reply());
    ASSERT_EQ(kept.status(), CredentialStore::Status::ok);
    EXPECT_EQ(kept.result->value, "abcd2345");

    ASSERT_TRUE(session.lock());
    Call lockedRead, lockedWrite;
    store.read(kService, kKey, lockedRead.reply());
    EXPECT_EQ(lockedRead.status(), CredentialStore::Status::unavailable);
    store.write(kService, kKey, "new23456", lockedWrite.reply());
    EXPECT_EQ(lockedWrite.status(), CredentialStore::Status::unavailable);
}

// A keyring unlocked while the application runs is read at the next look,
// and looking never asks the user anything: a keyring found locked is left
// so, where a read would raise the desktop's unlock dialog. Looking again
// and again logs a refusal once, until the keyring answers.
TEST(KeychainCredentialStore, ALookAtALockedKeyringAsksNothing)
{
    LoggedIn keyring;
    if (!keyring.ready)
        GTEST_SKIP() << "no desktop keyring could be started";
    SilentPrompter prompter(keyring.connect());
    ASSERT_TRUE(keyring.keep(kService, kKey, "abcd2345"));
    ASSERT_TRUE(keyring.lock());
    KeychainCredentialStore store(std::chrono::seconds(5));
    testsupport::LogCapture log;

    for (int look = 0; look < 3; ++look) {
        Call locked;
        store.check(kService, kKey, locked.reply());
        EXPECT_EQ(locked.status(), CredentialStore::Status::unavailable);
    }
    EXPECT_EQ(prompter.prompts(), 0);
    EXPECT_EQ(log.count(QStringLiteral("the keyring is locked")), 1);

    ASSERT_TRUE(keyring.unlock(kLoginPassword));
    Call unlocked;
    store.check(kService, kKey, unlocked.reply());
    ASSERT_EQ(unlocked.status(), CredentialStore::Status::ok);
    EXPECT_EQ(unlocked.result->value, "abcd2345");
    EXPECT_EQ(prompter.prompts(), 0);

    ASSERT_TRUE(keyring.lock());
    Call lockedAgain;
    store.check(kService, kKey, lockedAgain.reply());
    EXPECT_EQ(lockedAgain.status(), CredentialStore::Status::unavailable);
    EXPECT_EQ(log.count(QStringLiteral("the keyring is locked")), 2);
}

// The keyring's service started again (a new login) knows nothing of the
// session the store read through before; the store opens a new one. Before
// the mend every read then failed with "The session does not exist".
TEST(KeychainCredentialStore, ASecretServiceStartedAgainIsReadAfresh)
{
    LoggedIn keyring;
    if (!keyring.ready)
        GTEST_SKIP() << "no desktop keyring could be started";
    KeychainCredentialStore store;
    int changes = 0;
    store.watch([&] { ++changes; });
    Call written, read;
    store.write(kService, kKey, "abcd2345", written.reply());
    ASSERT_EQ(written.status(), CredentialStore::Status::ok);
    store.read(kService, kKey, read.reply());
    ASSERT_EQ(read.status(), CredentialStore::Status::ok);

    keyring.stop();
    ASSERT_TRUE(keyring.start(kLoginPassword));
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes > 0; })); // told that it came back

    Call again, looked, rewritten;
    store.read(kService, kKey, again.reply());
    ASSERT_EQ(again.status(), CredentialStore::Status::ok) << again.result->error.toStdString();
    EXPECT_EQ(again.result->value, "abcd2345");
    store.check(kService, kKey, looked.reply());
    EXPECT_EQ(looked.status(), CredentialStore::Status::ok);
    store.write(kService, kKey, "efgh6789", rewritten.reply());
    EXPECT_EQ(rewritten.status(), CredentialStore::Status::ok);
}

// A secret service that runs but answers nothing within the time limit is
// said not to answer, never locked; once it answers again, it is read. One
// that answers, while a read waits on the user (the dialog to unlock the
// keyring left open), is a locked keyring as before.
TEST(KeychainCredentialStore, ASilentSecretServiceIsNotCalledLocked)
{
    LoggedIn keyring;
    if (!keyring.ready)
        GTEST_SKIP() << "no desktop keyring could be started";
    ASSERT_TRUE(keyring.keep(kService, kKey, "abcd2345"));
    KeychainCredentialStore store(std::chrono::seconds(3));

    keyring.pause();
    Call read, looked, written;
    store.read(kService, kKey, read.reply());
    store.check(kService, kKey, looked.reply());
    store.write(kService, kKey, "efgh6789", written.reply());
    EXPECT_EQ(read.status(), CredentialStore::Status::noAnswer);
    EXPECT_EQ(looked.status(), CredentialStore::Status::noAnswer);
    EXPECT_EQ(written.status(), CredentialStore::Status::noAnswer);
    keyring.resume();
    ASSERT_TRUE(jobsEnded(store));
    Call answered;
    store.check(kService, kKey, answered.reply());
    EXPECT_EQ(answered.status(), CredentialStore::Status::ok);

    SilentPrompter prompter(keyring.connect());
    ASSERT_TRUE(keyring.lock());
    Call waiting;
    store.read(kService, kKey, waiting.reply());
    EXPECT_EQ(waiting.status(), CredentialStore::Status::unavailable);
    EXPECT_EQ(prompter.prompts(), 1);
    prompter.close();
    EXPECT_TRUE(jobsEnded(store));
}

// A secret service where no keyring was ever made keeps nothing: a read
// finds nothing, and a write is refused for want of a keyring, not because
// one is locked (before the mend: `unavailable`, as a locked keyring).
TEST(KeychainCredentialStore, ASecretServiceWithoutAKeyringIsNotLocked)
{
    testsupport::DesktopKeyring keyring;
    if (!keyring.available() || !keyring.start(std::nullopt))
        GTEST_SKIP() << "no desktop keyring could be started";
    KeychainCredentialStore store;
    Call read, written;
    store.read(kService, kKey, read.reply());
    EXPECT_EQ(read.status(), CredentialStore::Status::notFound);
    store.write(kService, kKey, "abcd2345", written.reply());
    EXPECT_EQ(written.status(), CredentialStore::Status::noCollection) << written.result->error.toStdString();
}

#include "platform/KeychainCredentialStore.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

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
        EXPECT_TRUE(testsupport::waitUntil([this] { return result.has_value(); }, std::chrono::seconds(30)));
        return result ? result->status : CredentialStore::Status::ok;
    }
};

// A session bus of the test's own, made the process's session bus, with a
// desktop keyring ("login", unlocked with an empty password) on it when asked,
// and the names the bus starts programs for.
struct KeyringSession {
    testsupport::TempHome home;
    testsupport::PrivateBus bus;
    QProcess keyring;

    explicit KeyringSession(bool withKeyring, const QList<testsupport::PrivateBus::Activatable>& activatable = {})
        : bus(activatable)
    {
        if (!bus.isRunning())
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        qunsetenv("DISPLAY");
        if (!withKeyring)
            return;
        const QString data = home.path() + QStringLiteral("/.local/share");
        QDir().mkpath(data + QStringLiteral("/keyrings"));
        QFile def(data + QStringLiteral("/keyrings/default"));
        if (!def.open(QIODevice::WriteOnly) || def.write("login") != 5)
            return;
        def.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!keyring.waitForStarted(5000))
            return;
        keyring.write("\n"); // the empty password of the login keyring
        keyring.closeWriteChannel();
        QDBusConnection c = bus.connect();
        testsupport::waitUntil([&c] { return c.interface()->isServiceRegistered("org.freedesktop.secrets"); });
    }
    ~KeyringSession()
    {
        if (keyring.state() != QProcess::NotRunning) {
            keyring.terminate();
            keyring.waitForFinished(3000);
        }
    }
    bool keyringRunning()
    {
        return bus.connect().interface()->isServiceRegistered("org.freedesktop.secrets");
    }
    // Locks the login keyring, as the desktop does at login without the
    // keyring's password, or when the user locks it.
    bool lock()
    {
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                        "org.freedesktop.Secret.Service", "Lock");
        m << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/collection/login")});
        return bus.connect().call(m).type() == QDBusMessage::ReplyMessage;
    }
};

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
    KeyringSession session(false, GetParam().listed);
    if (!session.bus.isRunning())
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
    if (QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
        GTEST_SKIP() << "gnome-keyring-daemon is not available";
    KeyringSession session(true);
    if (!session.bus.isRunning() || !session.keyringRunning())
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

#include "platform/KeychainCredentialStore.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>

// Without a session bus no secret service can be reached: the store says so
// at once and never falls back to a plain-text copy.
TEST(KeychainCredentialStore, WithoutASecretServiceAnswersUnavailable)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    KeychainCredentialStore store(std::chrono::seconds(5));
    QElapsedTimer t;
    t.start();
    std::optional<CredentialStore::Result> written;
    std::optional<CredentialStore::Result> read;
    store.write("app.vorbel.vivadi.test", "ftpPassword", "plain-secret-42",
                [&](const CredentialStore::Result& r) { written = r; });
    store.read("app.vorbel.vivadi.test", "ftpPassword", [&](const CredentialStore::Result& r) { read = r; });
    EXPECT_FALSE(written || read); // answers come later, never inside the call
    ASSERT_TRUE(testsupport::waitUntil([&] { return written && read; }, std::chrono::seconds(5)));
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(written->status, CredentialStore::Status::unavailable);
    EXPECT_FALSE(written->error.isEmpty());
    EXPECT_EQ(read->status, CredentialStore::Status::unavailable);

    QDirIterator files(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(f.readAll().contains("plain-secret-42")) << f.fileName().toStdString();
    }
}

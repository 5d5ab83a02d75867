/*
 * Tests a settings store kept in a JSON file, often by writing through one instance and reading
 * through another on the same path. A change is readable at once, while the file follows behind
 * the caller, so a test flushes the store or lets it go out of scope before it relies on the disk.
 * A file that does not parse or is over the size cap is set aside under a .damaged name, and the
 * store starts empty.
 */
#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString storeFile(const testsupport::TempHome& home) { return home.paths().settingsFile(); }

TEST(SettingsStore, ValuesSurviveARestartWithTheirTypes)
{
    testsupport::TempHome home;
    // The 123 ms at the end would expose a store that keeps whole seconds only.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    {
        // The inner scope closes this store, which puts its pending changes on disk before the
        // second one loads the file.
        SettingsStore s(storeFile(home));
        s.setValue("enabled", true);
        s.setValue("interval", 5);
        s.setValue("ratio", 0.25);
        s.setValue("webURL", QStringLiteral("https://example.test"));
        s.setValue("folders", QStringList{"/a", "/b"});
        s.setValue("names", QVariantMap{{"k", QStringLiteral("v")}});
        // The length is given because the first byte is zero and would end a C string. The last
        // byte is not valid UTF-8, so the value cannot survive as plain text.
        s.setValue("blob", QByteArray("\x00\x01\xff", 3));
        s.setValue("when", when);
    }
    SettingsStore s(storeFile(home));
    EXPECT_TRUE(s.boolean("enabled"));
    EXPECT_EQ(s.integer("interval"), 5);
    EXPECT_DOUBLE_EQ(s.number("ratio"), 0.25);
    EXPECT_EQ(s.string("webURL"), QStringLiteral("https://example.test"));
    EXPECT_EQ(s.stringList("folders"), (QStringList{"/a", "/b"}));
    EXPECT_EQ(s.map("names").value("k").toString(), QStringLiteral("v"));
    EXPECT_EQ(s.data("blob"), QByteArray("\x00\x01\xff", 3));
    ASSERT_TRUE(s.date("when").has_value());
    // Compared as milliseconds since the epoch, so the time zone of the value read back does not
    // matter.
    EXPECT_EQ(s.date("when")->toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
}

TEST(SettingsStore, MissingOrMistypedValuesReadAsEmpty)
{
    testsupport::TempHome home;
    SettingsStore s(storeFile(home));
    s.setValue("text", QStringLiteral("abc"));
    s.setValue("list", QVariantList{1, 2});

    EXPECT_FALSE(s.contains("absent"));
    EXPECT_FALSE(s.string("absent").has_value());
    EXPECT_FALSE(s.boolean("absent"));
    EXPECT_EQ(s.integer("absent"), 0);
    EXPECT_EQ(s.integer("text"), 0);         // not a number
    EXPECT_TRUE(s.stringList("list").isEmpty()); // not all texts
    EXPECT_TRUE(s.map("text").isEmpty());
    EXPECT_FALSE(s.date("text").has_value());
}

TEST(SettingsStore, NumbersAndTextsConvertLikeUserSettings)
{
    testsupport::TempHome home;
    SettingsStore s(storeFile(home));
    s.setValue("n", QStringLiteral(" 42 "));
    s.setValue("big", 1e300);
    s.setValue("yes", QStringLiteral("YES"));
    s.setValue("num", 7);
    // Blanks around the digits are ignored.
    EXPECT_EQ(s.integer("n"), 42);
    // 1e300 is far beyond 64 bits, so it is clamped to the largest value; a plain cast would be
    // undefined.
    EXPECT_EQ(s.integer("big"), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(s.boolean("yes"));
    EXPECT_EQ(s.string("num"), QStringLiteral("7"));
}

TEST(SettingsStore, RemoveAndChangeSignal)
{
    testsupport::TempHome home;
    SettingsStore s(storeFile(home));
    QSignalSpy spy(&s, &SettingsStore::changed);
    s.setValue("a", 1);
    s.remove("a");
    s.remove("a"); // already gone: no signal
    // One signal for the set and one for the first remove.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("a"));
    s.flush();
    // A fresh store sees only what is on disk, so this shows that the removal was written too.
    EXPECT_FALSE(SettingsStore(storeFile(home)).contains("a"));
}

// Photos set the same flags again and again: that must not touch the disk.
TEST(SettingsStore, UnchangedValueWritesNothingAndSignalsNothing)
{
    testsupport::TempHome home;
    SettingsStore s(storeFile(home));
    s.setValue("flag", true);
    s.setValue("route", QStringLiteral("direct"));
    s.setValue("count", 3);
    s.flush();
    // With the file gone, any further write gives itself away by bringing it back.
    ASSERT_TRUE(QFile::remove(storeFile(home)));

    // Attached after the first values were set, so it counts the repeats alone.
    QSignalSpy spy(&s, &SettingsStore::changed);
    s.setValue("flag", true);
    s.setValue("route", QStringLiteral("direct"));
    s.setValue("count", qint64(3)); // same number, other integer type
    s.flush();
    EXPECT_FALSE(QFile::exists(storeFile(home)));
    EXPECT_EQ(spy.size(), 0);

    s.setValue("count", QStringLiteral("3")); // another type is a change
    s.flush();
    EXPECT_TRUE(QFile::exists(storeFile(home)));
    EXPECT_EQ(spy.size(), 1);
}

// Writes happen behind the caller: reads see a change at once, the file is a
// complete version whenever it is read, and the last change is on disk once
// the store is flushed or closed.
TEST(SettingsStore, BurstOfChangesIsReadAtOnceAndLandsWhole)
{
    testsupport::TempHome home;
    const QString path = storeFile(home);
    {
        SettingsStore s(path);
        for (int i = 1; i <= 300; ++i) {
            s.setValue("counter", i);
            ASSERT_EQ(s.integer("counter"), i);
            // The file may not exist yet, and it may lag behind i. So only its being complete JSON
            // is checked, not the number in it.
            if (i % 50 == 0 && QFile::exists(path)) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                QJsonParseError err{};
                QJsonDocument::fromJson(f.readAll(), &err);
                EXPECT_EQ(err.error, QJsonParseError::NoError) << "at change " << i;
            }
        }
    }
    // No flush was called; closing the store at the end of the scope wrote the last change.
    EXPECT_EQ(SettingsStore(path).integer("counter"), 300);
}

TEST(SettingsStore, DamagedFileIsKeptAsideAndStoreStartsEmpty)
{
    testsupport::TempHome home;
    const QString path = storeFile(home);
    // home.write takes a path relative to the home folder, so the home prefix and its slash are
    // cut off.
    home.write(path.mid(home.path().size() + 1), "{ not json");
    SettingsStore s(path);
    EXPECT_TRUE(s.keys().isEmpty());
    EXPECT_EQ(s.damagedCopy(), path + ".damaged");
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
    s.setValue("x", 1);
    s.flush();
    EXPECT_TRUE(s.lastWriteOk());
    // damagedCopy tells about this store's own load. The .damaged file from before still exists
    // but is not reported again.
    EXPECT_FALSE(SettingsStore(path).damagedCopy().has_value()); // the sound file written since
}

// A valid file beyond the cap is kept aside like a damaged one, unread; one
// at the cap loads.
TEST(SettingsStore, OversizedFileIsKeptAsideLikeADamagedOne)
{
    // Makes valid JSON of exactly the given size by padding. The head has 37 bytes and the tail 2,
    // so a size of 100 gets 61 times x.
    const auto fileOf = [](qint64 size) {
        const QByteArray head = "{\"webURL\":\"https://a.example\",\"pad\":\"";
        const QByteArray tail = "\"}";
        return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
    };
    for (const qint64 size : {SettingsStore::maxFileBytes, SettingsStore::maxFileBytes + 1}) {
        // Names the size in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(size);
        testsupport::TempHome home;
        const QString path = storeFile(home);
        home.write(path.mid(home.path().size() + 1), fileOf(size));
        SettingsStore s(path);
        const bool oversized = size > SettingsStore::maxFileBytes;
        EXPECT_EQ(s.string("webURL").has_value(), !oversized);
        EXPECT_EQ(s.damagedCopy().has_value(), oversized);
        // QFileInfo gives size 0 for a missing file, so this covers both rounds: no copy at the
        // cap, and a copy of full length one byte above it.
        EXPECT_EQ(QFileInfo(path + ".damaged").size(), oversized ? size : 0);
    }
}

TEST(SettingsStore, StandardStoreLivesUnderTheConfigFolder)
{
    EXPECT_TRUE(SettingsStore::standardPath().endsWith("/.config/VORBEL VI VADI/settings.json"));
    EXPECT_EQ(SettingsStore::standardPath(), AppPaths::live().settingsFile());
}

} // namespace

/*
 * Checks how a device gets its identifier and display name. load() derives the identifier from the
 * machine's UUID when there is one; otherwise it uses a random one kept in the settings. An older
 * stored identifier is reported as prev until the settings record the derived one as registered.
 * Each fixture test starts with its own settings file in a temporary home, and the UUID is passed
 * in, so results do not depend on the machine except in the platformUUID() test.
 */
#include "core/DeviceIdentity.h"
#include "core/DevicePrev.h"

#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kUuid = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");

// Wraps a fixed value in the callable that load() asks for the UUID; nullopt plays a machine that
// has none.
auto uuid(std::optional<QString> value)
{
    return [value] { return value; };
}

struct DeviceIdentityTest : ::testing::Test {
    testsupport::TempHome home;
    // Needs home for its path, so it must stay declared after it.
    SettingsStore settings{home.paths().settingsFile()};
};

TEST_F(DeviceIdentityTest, DerivedIdentifierIsStable)
{
    const QString id = DeviceIdentity::v2(kUuid);
    // Five characters of "mac2-" plus 16 hex digits.
    EXPECT_EQ(id.size(), 21);
    EXPECT_TRUE(QRegularExpression("^mac2-[0-9a-f]{16}$").match(id).hasMatch());
    EXPECT_EQ(DeviceIdentity::v2(kUuid), id);
    EXPECT_NE(DeviceIdentity::v2(kUuid + "0"), id);
    // SHA-256 of "vorbel-hwseed-r4|" + uuid: identifiers already issued depend on this exact value.
    EXPECT_EQ(DeviceIdentity::v2("ABC"), "mac2-" + QCryptographicHash::hash("vorbel-hwseed-r4|ABC", QCryptographicHash::Sha256).toHex().left(16));
}

TEST_F(DeviceIdentityTest, ValidIdentifiers)
{
    // Letters, digits, dot, underscore and hyphen pass. Forty characters are the upper limit,
    // three are too few, and a space or a Thai letter fails.
    EXPECT_TRUE(DeviceIdentity::valid("mac-abcdefghij"));
    EXPECT_TRUE(DeviceIdentity::valid("A.b_c-9"));
    EXPECT_TRUE(DeviceIdentity::valid(QString(40, QLatin1Char('a'))));
    EXPECT_FALSE(DeviceIdentity::valid("abc"));
    EXPECT_FALSE(DeviceIdentity::valid(QString(41, QLatin1Char('a'))));
    EXPECT_FALSE(DeviceIdentity::valid("mac abc"));
    EXPECT_FALSE(DeviceIdentity::valid(QStringLiteral("mac-ก123")));
}

TEST_F(DeviceIdentityTest, UuidWithoutStoredIdentifier)
{
    const DeviceIdentity d = DeviceIdentity::load(settings, QStringLiteral("Studio PC"), uuid(kUuid));
    EXPECT_EQ(d.id, DeviceIdentity::v2(kUuid));
    EXPECT_EQ(d.name, "Studio PC");
    EXPECT_FALSE(d.prev);
    EXPECT_FALSE(settings.contains(DeviceIdentity::key)); // nothing written on this path
}

TEST_F(DeviceIdentityTest, UuidIsTrimmedBeforeHashing)
{
    // Without trimming, a trailing newline in the source would give the same machine a different
    // identifier.
    const DeviceIdentity d = DeviceIdentity::load(settings, std::nullopt, uuid(" " + kUuid + "\n"));
    EXPECT_EQ(d.id, DeviceIdentity::v2(kUuid));
}

TEST_F(DeviceIdentityTest, ChangeOverAnnouncesTheOlderIdentifierUntilAccepted)
{
    // An identifier from before the change to derived ones: the new id is used at once and the old
    // one goes along as prev.
    settings.setValue(DeviceIdentity::key, QStringLiteral("mac-k3j4h5g6f7"));
    DeviceIdentity d = DeviceIdentity::load(settings, QStringLiteral("x"), uuid(kUuid));
    EXPECT_EQ(d.id, DeviceIdentity::v2(kUuid));
    EXPECT_EQ(d.prev, QStringLiteral("mac-k3j4h5g6f7"));

    // Recording the derived id under registeredKey ends the change-over, even though the old value
    // is still stored.
    settings.setValue(DeviceIdentity::registeredKey, d.id);
    d = DeviceIdentity::load(settings, QStringLiteral("x"), uuid(kUuid));
    EXPECT_FALSE(d.prev);
}

TEST_F(DeviceIdentityTest, StoredIdentifierEqualToTheDerivedOneIsNoChangeOver)
{
    settings.setValue(DeviceIdentity::key, DeviceIdentity::v2(kUuid));
    EXPECT_FALSE(DeviceIdentity::load(settings, std::nullopt, uuid(kUuid)).prev);
}

TEST_F(DeviceIdentityTest, InvalidStoredIdentifiersAreIgnored)
{
    for (const QString& bad : {QStringLiteral("abc"), QString(41, QLatin1Char('a')), QStringLiteral("mac abc def")}) {
        // Set again in each round, because the load without a UUID below can put a fresh
        // identifier under this key.
        settings.setValue(DeviceIdentity::key, bad);
        EXPECT_FALSE(DeviceIdentity::load(settings, std::nullopt, uuid(kUuid)).prev) << bad.toStdString();
        const DeviceIdentity fresh = DeviceIdentity::load(settings, std::nullopt, uuid(std::nullopt));
        EXPECT_NE(fresh.id, bad);
        EXPECT_TRUE(fresh.id.startsWith("mac-"));
    }
}

TEST_F(DeviceIdentityTest, WithoutUuidARandomIdentifierIsStoredOnce)
{
    // A UUID of blanks is empty after trimming and counts as none.
    const DeviceIdentity first = DeviceIdentity::load(settings, std::nullopt, uuid(QStringLiteral("  ")));
    EXPECT_TRUE(QRegularExpression("^mac-[a-z0-9]{10}$").match(first.id).hasMatch()) << first.id.toStdString();
    EXPECT_EQ(settings.string(DeviceIdentity::key), first.id);
    EXPECT_FALSE(first.prev);

    // The stored identifier is found and reused. It is also the current one, so there is no older
    // one to announce.
    const DeviceIdentity second = DeviceIdentity::load(settings, std::nullopt, uuid(std::nullopt));
    EXPECT_EQ(second.id, first.id);
    EXPECT_FALSE(second.prev);

    // An empty settings file gets a different identifier, which shows that it is random and not
    // computed from the machine.
    SettingsStore other(home.path() + "/other.json");
    EXPECT_NE(DeviceIdentity::load(other, std::nullopt, uuid(std::nullopt)).id, first.id);
}

TEST_F(DeviceIdentityTest, ComputerName)
{
    const QString sixty = QString(60, QLatin1Char('n'));
    EXPECT_EQ(DeviceIdentity::load(settings, sixty, uuid(kUuid)).name, sixty.left(40));
    // A blank name falls back just like a missing one.
    EXPECT_EQ(DeviceIdentity::load(settings, QStringLiteral("  \n"), uuid(kUuid)).name, "Linux");
    EXPECT_EQ(DeviceIdentity::load(settings, std::nullopt, uuid(kUuid)).name, "Linux");
    EXPECT_EQ(DeviceIdentity::load(settings, QStringLiteral("  Studio PC \n"), uuid(kUuid)).name, "Studio PC");
    // Thai combining marks stay with their letter when the name is cut.
    const QString thai = QString(39, QLatin1Char('a')) + QStringLiteral("กี่");
    // The text has 42 UTF-16 units: 39 letters, then a Thai consonant with two marks. The limit of
    // 40 counts visible characters, so nothing is cut.
    EXPECT_EQ(DeviceIdentity::load(settings, thai, uuid(kUuid)).name, QString(39, QLatin1Char('a')) + QStringLiteral("กี่"));
}

TEST_F(DeviceIdentityTest, PlatformUuidOfThisMachineIsUsable)
{
    // Present on any systemd machine; the layer answers none (logged) elsewhere.
    const std::optional<QString> id = DeviceIdentity::platformUUID();
    // A machine without a UUID passes too; the test just rules out a blank one.
    if (id) {
        EXPECT_FALSE(id->trimmed().isEmpty());
    }
}

TEST(DevicePrev, ClearsOnce)
{
    DevicePrev prev(QStringLiteral("mac-abcdefghij"));
    EXPECT_EQ(prev.get(), QStringLiteral("mac-abcdefghij"));
    prev.clear();
    EXPECT_FALSE(prev.get());
    EXPECT_FALSE(DevicePrev(std::nullopt).get());
}

} // namespace

TEST(DeviceIdentityShown, WithoutTheSentPrefix)
{
    EXPECT_EQ(DeviceIdentity::shownId(QStringLiteral("mac2-0123456789abcdef")), "0123456789abcdef");
    EXPECT_EQ(DeviceIdentity::shownId(QStringLiteral("mac-AbC123xyz9")), "AbC123xyz9");
    // Nothing would be left after the prefix, so the identifier is shown whole.
    EXPECT_EQ(DeviceIdentity::shownId(QStringLiteral("mac2-")), "mac2-");
    // An identifier without either prefix comes back unchanged.
    EXPECT_EQ(DeviceIdentity::shownId(QStringLiteral("old_id.7")), "old_id.7");
}

/*
 * Checks how a studio record is read from JSON, stamped, saved and loaded again. fromJson is
 * lenient: a missing or unusable field takes its default and the rest of the record is still read.
 * parse adds the time of fetching and refuses an object with a value that JSON cannot hold, while
 * save and load pass the record through a SettingsStore under the key studioInfo.
 */
#include "web/StudioInfo.h"

#include "platform/SettingsStore.h"
#include "web/JsonRead.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Returns a value, so a fatal ASSERT cannot be used here. A literal that is no JSON object is
// reported as a failure and read on as an empty object.
QJsonObject json(const char* text)
{
    const auto o = JsonRead::object(QByteArray(text));
    EXPECT_TRUE(o.has_value()) << text;
    return o.value_or(QJsonObject{});
}

StudioInfo read(const char* text)
{
    return StudioInfo::fromJson(json(text));
}

TEST(StudioInfo, EmptyObjectGivesEveryDefault)
{
    const StudioInfo s = read("{}");
    EXPECT_EQ(s, StudioInfo{});
    EXPECT_EQ(s.status, StudioStatus::unknown);
    EXPECT_EQ(s.pdpaCurrent, QStringLiteral("2026-10b"));
    EXPECT_EQ(s.limits, StudioLimits::defaults());
    EXPECT_EQ(s.limits.maxBytes, 26843545600LL);
    EXPECT_EQ(s.versions, WebVersions::empty());
    EXPECT_EQ(s.fetchedAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_FALSE(s.device.has_value());
    EXPECT_FALSE(s.reason || s.pausedReason || s.termsVersion || s.pdpaVersion || s.pdpaAcceptedAt);
    EXPECT_FALSE(s.termsBlocked());
}

TEST(StudioInfo, LenientIntegers)
{
    struct Case {
        const char* value;
        qint64 expected;
    };
    // Text must be an optional sign and digits and nothing else, so " 7" and "7.0" give 0. Numbers
    // are cut towards zero, 7.9 to 7 and -2.9 to -2, and whatever does not fit 64 bits gives 0.
    // The largest value must be read as an integer: as a double it would round up to
    // 9223372036854775808, which the last row refuses.
    const Case cases[] = {
        {"\"1048576\"", 1048576},
        {"\"+7\"", 7},
        {"\"-7\"", -7},
        {"\" 7\"", 0},
        {"\"7.0\"", 0},
        {"\"7e2\"", 0},
        {"\"+\"", 0},
        {"\"\"", 0},
        {"\"99999999999999999999\"", 0}, // beyond 64 bits
        {"7.9", 7},
        {"-2.9", -2},
        {"true", 0},
        {"null", 0},
        {"[]", 0},
        {"9223372036854775807", 9223372036854775807LL},
        {"1e300", 0}, // fraction-free but far beyond 64 bits: the default, never undefined
        {"-1e19", 0},
        {"9223372036854775808", 0},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("{\"usageBytes\":") + c.value + "}";
        EXPECT_EQ(StudioInfo::fromJson(json(text.constData())).usageBytes, c.expected) << c.value;
    }
}

TEST(StudioInfo, Limits)
{
    // A partial limits object changes just the fields it names; the others keep their defaults.
    StudioLimits onlyFile = StudioLimits::defaults();
    onlyFile.maxFileMB = 45;
    EXPECT_EQ(read(R"({"limits":{"maxFileMB":"45"}})").limits, onlyFile);
    EXPECT_EQ(read(R"({"limits":"big"})").limits, StudioLimits::defaults());
    EXPECT_EQ(read(R"({"limits":null})").limits, StudioLimits::defaults());
    // maxEdge is kept as text. A whole number is written out, a fraction falls back to 2048, and a
    // text is taken as it stands, even with a unit after the digits.
    EXPECT_EQ(read(R"({"limits":{"maxEdge":4096}})").limits.maxEdge, QStringLiteral("4096"));
    EXPECT_EQ(read(R"({"limits":{"maxEdge":4096.5}})").limits.maxEdge, QStringLiteral("2048"));
    EXPECT_EQ(read(R"({"limits":{"maxEdge":"3000px"}})").limits.maxEdge, QStringLiteral("3000px"));
    // A top-level "unlimited" can only switch the limit's flag on.
    EXPECT_TRUE(read(R"({"unlimited":true,"limits":{"unlimited":false}})").unlimited());
    EXPECT_TRUE(read(R"({"unlimited":false,"limits":{"unlimited":true}})").unlimited());
    EXPECT_FALSE(read(R"({"unlimited":1})").unlimited());
}

TEST(StudioInfo, EnumerationsMatchExactly)
{
    EXPECT_EQ(read(R"({"status":"paused"})").status, StudioStatus::paused);
    // The match is case-sensitive, and a wrong spelling or type gives unknown instead of an error.
    EXPECT_EQ(read(R"({"status":"Active"})").status, StudioStatus::unknown);
    EXPECT_EQ(read(R"({"status":7})").status, StudioStatus::unknown);
    EXPECT_EQ(read(R"({"appState":"belowMin"})").appState, VersionState::belowMin);
    EXPECT_EQ(read(R"({"appState":"belowmin"})").appState, VersionState::unknown);
    EXPECT_EQ(read(R"({"pluginState":"older"})").pluginState, VersionState::older);
}

TEST(StudioInfo, StatusTexts)
{
    EXPECT_EQ(StudioInfo::thai(StudioStatus::active), QString::fromUtf8("ใช้งานได้"));
    EXPECT_EQ(StudioInfo::thai(StudioStatus::unknown), QString::fromUtf8("ไม่ทราบสถานะ"));
    EXPECT_EQ(read(R"({"status":"suspended"})").statusThai(), QString::fromUtf8("ถูกระงับใช้งาน"));
}

TEST(StudioInfo, Device)
{
    const StudioInfo limited = read(R"({"device":{"allowed":false,"reason":"limit","max":2,"used":2}})");
    ASSERT_TRUE(limited.device);
    EXPECT_EQ(*limited.device, (StudioDevice{false, QStringLiteral("limit"), 2, 2}));
    EXPECT_TRUE(limited.device->blocked());
    EXPECT_TRUE(read(R"({"device":{"allowed":false,"reason":"revoked"}})").device->blocked());
    // Two things are needed to block: allowed is false, and the reason is limit or revoked. With
    // the reason other the device is refused but not blocked.
    EXPECT_FALSE(read(R"({"device":{"allowed":false,"reason":"other"}})").device->blocked());
    EXPECT_FALSE(read(R"({"device":{"allowed":true,"reason":"limit"}})").device->blocked());
    // Only an explicit false refuses the machine.
    EXPECT_TRUE(read(R"({"device":{"allowed":0}})").device->allowed);
    // Stricter than usageBytes: the quoted 2 leaves max absent, and for used the number 1.5 is not
    // cut down to 1.
    EXPECT_FALSE(read(R"({"device":{"max":"2","used":1.5}})").device->max.has_value());
    EXPECT_FALSE(read(R"({"device":{"used":1.5}})").device->used.has_value());
    // An empty object still makes a device, with default fields, while an array makes none.
    EXPECT_EQ(read(R"({"device":{}})").device, StudioDevice{});
    EXPECT_FALSE(read(R"({"device":[]})").device.has_value());
}

TEST(StudioInfo, OptionalTextsAndTerms)
{
    const StudioInfo s = read(R"({"reason":"","pdpaVersion":"","pausedReason":"","pdpaAcceptedAt":"x"})");
    EXPECT_FALSE(s.reason.has_value());
    EXPECT_FALSE(s.pausedReason.has_value());
    EXPECT_EQ(s.pdpaVersion, QString());
    EXPECT_EQ(s.pdpaAcceptedAt, QStringLiteral("x"));
    EXPECT_FALSE(read(R"({"pdpaRequired":true,"termsVersion":""})").termsBlocked());
    EXPECT_TRUE(read(R"({"pdpaRequired":true,"termsVersion":"2026-10b"})").termsBlocked());
    // The quoted true is a text and not the boolean, so it does not block.
    EXPECT_FALSE(read(R"({"pdpaRequired":"true","termsVersion":"2026-10b"})").termsBlocked());
    EXPECT_EQ(read(R"({"name":12})").name, QString());
}

TEST(StudioInfo, ParseStampsTheTime)
{
    const QJsonObject o = json(R"({"id":"s1","name":"Studio","status":"active"})");
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const auto a = StudioInfo::parse(o, t1);
    // fetchedAt takes part in the comparison, so one millisecond makes two otherwise equal records
    // differ.
    const auto b = StudioInfo::parse(o, t1.addMSecs(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->fetchedAt, t1);
    EXPECT_NE(*a, *b);
    QJsonObject bad = o;
    // JSON has no infinity. One such value refuses the whole record, even when it sits inside an
    // array.
    bad.insert(QStringLiteral("nested"), QJsonArray{std::numeric_limits<double>::infinity()});
    EXPECT_FALSE(StudioInfo::parse(bad, t1).has_value());
}

TEST(StudioInfo, SaveAndLoadRoundTrip)
{
    testsupport::TempHome home;
    SettingsStore store(home.paths().settingsFile());
    EXPECT_FALSE(StudioInfo::load(store).has_value());

    StudioInfo s;
    s.id = QStringLiteral("ab12c");
    s.name = QString::fromUtf8("สตูดิโอ");
    s.status = StudioStatus::closing;
    s.reason = QStringLiteral("why");
    s.pdpaVersion = QString();
    s.limits.unlimited = true;
    // Stored as a double it would come back as 9007199254740992, and the comparison after loading
    // would fail.
    s.limits.maxBytes = 9007199254740993LL; // not exact as a double
    s.usageBytes = 123;
    s.appState = VersionState::older;
    s.versions.latestApp = QStringLiteral("1.2.3");
    s.device = StudioDevice{false, QStringLiteral("limit"), 3, std::nullopt};
    s.termsVersion = QStringLiteral("2026-10b");
    s.fetchedAt = QDateTime::fromMSecsSinceEpoch(1754000000123LL, Qt::UTC);
    s.save(store);
    // The second store reads the same settings file, so the data must be written out first.
    store.flush();

    SettingsStore reopened(home.paths().settingsFile());
    EXPECT_EQ(StudioInfo::load(reopened), s);

    const QJsonObject stored = JsonRead::object(reopened.data(QStringLiteral("studioInfo"))).value_or(QJsonObject{});
    // The limit's flag is also written at the top level, and absent optionals leave out their
    // names instead of writing null.
    EXPECT_TRUE(stored.value(QLatin1String("unlimited")).toBool());
    EXPECT_FALSE(stored.contains(QLatin1String("pausedReason")));
    EXPECT_FALSE(stored.value(QLatin1String("device")).toObject().contains(QLatin1String("used")));
    // Seconds since 2001-01-01.
    EXPECT_DOUBLE_EQ(stored.value(QLatin1String("fetchedAt")).toDouble(), 1754000000.123 - 978307200.0);
}

TEST(StudioInfo, LoadRefusesWhatIsNotARecord)
{
    testsupport::TempHome home;
    SettingsStore store(home.paths().settingsFile());
    store.setValue(QStringLiteral("studioInfo"), QStringLiteral("{}"));
    EXPECT_FALSE(StudioInfo::load(store).has_value()); // text, not a data item
    store.setValue(QStringLiteral("studioInfo"), QByteArray("[1]"));
    EXPECT_FALSE(StudioInfo::load(store).has_value());
    // A fetchedAt that is no number costs just the time, which becomes the epoch; the rest is
    // kept.
    store.setValue(QStringLiteral("studioInfo"), QByteArray(R"({"fetchedAt":"yesterday","name":"N"})"));
    const auto s = StudioInfo::load(store);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, QStringLiteral("N"));
    EXPECT_EQ(s->fetchedAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
}

} // namespace

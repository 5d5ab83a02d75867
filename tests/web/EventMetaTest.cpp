/*
 * Checks how event metadata is read from JSON: which objects are refused, what stands in for empty
 * or ill-typed members, and how numbers are clamped. The JSON cases go through one helper that
 * parses the text and hands the object to the reader, so an empty optional means the whole record
 * was refused. The last test works on values built by hand and covers aspect ratios and equality.
 */
#include "web/EventMeta.h"

#include "web/JsonRead.h"

#include <gtest/gtest.h>

namespace {

std::optional<EventMeta> read(const char* json)
{
    // Text that does not parse becomes an empty object, which lacks the required members, so a
    // typo in a test's JSON shows up as a refusal.
    return EventMeta::fromJson(JsonRead::object(QByteArray(json)).value_or(QJsonObject{}));
}

TEST(EventMeta, RequiresCodeAndFolder)
{
    // Twelve characters pass while 13 and 5 do not; an uppercase letter or a JSON number is
    // refused too.
    EXPECT_TRUE(read(R"({"code":"abcdef123456","folder":"F"})"));
    EXPECT_FALSE(read(R"({"code":"abcdef1234567","folder":"F"})"));
    EXPECT_FALSE(read(R"({"code":"abcde","folder":"F"})"));
    EXPECT_FALSE(read(R"({"code":"Abcdef","folder":"F"})"));
    EXPECT_FALSE(read(R"({"code":"abcdef","folder":""})"));
    EXPECT_FALSE(read(R"({"code":"abcdef"})"));
    EXPECT_FALSE(read(R"({"code":123456,"folder":"F"})"));
}

TEST(EventMeta, Defaults)
{
    // The empty title falls back to the folder name; the empty coverVer and the non-list hidden
    // leave their defaults.
    const auto e = read(R"({"code":"abcdef","folder":"F","title":"","coverVer":"","hidden":4})");
    ASSERT_TRUE(e);
    EventMeta expected;
    expected.code = QStringLiteral("abcdef");
    expected.folder = QStringLiteral("F");
    expected.title = QStringLiteral("F");
    EXPECT_EQ(*e, expected);
}

TEST(EventMeta, Members)
{
    // Out-of-range cover values are clamped, not refused: x -5 to 0, y 250 to 100, zoom 10 to 3. A
    // numeric coverVer becomes text, and hidden keeps the length of the list.
    const auto e = read(R"({"code":"abcdef","folder":"F","title":"T","date":"2026-03-04","created":"c","active":false,
        "coverVer":7,"cover":{"x":-5,"y":250,"zoom":10,"ratio":"square"},"hidden":[1,2,3],"deleteAt":"2026-05-01","studio":"s"})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->title, QStringLiteral("T"));
    EXPECT_EQ(e->date, QStringLiteral("2026-03-04"));
    EXPECT_FALSE(e->active);
    EXPECT_EQ(e->coverVer, QStringLiteral("7"));
    EXPECT_TRUE(e->hasCover);
    EXPECT_EQ(e->coverX, 0);
    EXPECT_EQ(e->coverY, 100);
    EXPECT_EQ(e->coverZoom, 3);
    EXPECT_EQ(e->coverRatio, QStringLiteral("square"));
    EXPECT_EQ(e->hidden, 3);
    EXPECT_EQ(e->deleteAt, QStringLiteral("2026-05-01"));
    EXPECT_EQ(e->studio, QStringLiteral("s"));

    // Ratio names are case-sensitive, so "Square" falls back to landscape.
    const auto plain = read(R"({"code":"abcdef","folder":"F","cover":{"zoom":0.5,"ratio":"Square"},"coverVer":"v2"})");
    EXPECT_TRUE(plain->hasCover);
    EXPECT_EQ(plain->coverZoom, 1);
    EXPECT_EQ(plain->coverRatio, QStringLiteral("landscape"));
    EXPECT_EQ(plain->coverVer, QStringLiteral("v2"));
}

TEST(EventMeta, DeletionDay)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2026-05-01", true}, {"2028-02-29", true}, {"2026-02-30", false}, {"2026-5-1", false},
        {"2026-05-01T00:00:00Z", false}, {"2026/05/01", false}, {"", false}, {"２０２６-05-01", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventMeta::validDeleteDay(QString::fromUtf8(c.text)), c.valid) << c.text;
        // A bad day costs only deleteAt: the record must still be read, since the result is
        // dereferenced unchecked.
        const QByteArray json = QByteArray(R"({"code":"abcdef","folder":"F","deleteAt":")") + c.text + "\"}";
        EXPECT_EQ(read(json.constData())->deleteAt.has_value(), c.valid) << c.text;
    }
}

TEST(EventMeta, CoverShapeAndCanonicalEquality)
{
    const struct {
        const char* ratio;
        double aspect;
    } shapes[] = {{"portrait", 0.8}, {"square", 1.0}, {"landscape", 1.6}, {"", 1.6}};
    for (const auto& s : shapes)
        EXPECT_DOUBLE_EQ(EventMeta::aspect(QLatin1String(s.ratio)), s.aspect) << s.ratio;

    EventMeta a;
    a.code = QStringLiteral("abcdef");
    a.folder = QStringLiteral("Caf\u00E9");
    a.deleteAt = QStringLiteral("2026-05-01");
    EventMeta b = a;
    // The same folder name with a combining accent must compare equal to the composed form.
    b.folder = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(a, b);
    b.deleteAt.reset();
    EXPECT_NE(a, b);
    b = a;
    b.coverX = 50.5;
    EXPECT_NE(a, b);
}

} // namespace

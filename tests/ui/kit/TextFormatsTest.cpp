/*
 * Checks the small conversions behind the log rows, number texts, rich labels and thin bars. Each
 * test calls one static function directly and compares its whole result, so no widget is shown and
 * no state passes between tests. The tables put ordinary input beside the edge cases: unknown
 * glyphs, absent numbers, missing pieces and fractions out of range.
 */
#include "ui/kit/LogLine.h"
#include "ui/kit/TextFormats.h"
#include "ui/kit/ThinBar.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

TEST(LogLineParse, MarksTimesAndPlainGlyphs)
{
    struct Case {
        QString line;
        LogLine expected;
    };
    // A known glyph picks icon and tone and leaves the text; an unknown one, like the camera,
    // stays in the text behind a neutral circle. Only the first mark counts, so "+ ⚠" gives the
    // plus icon and keeps the warning sign as text. A line with a time alone has empty text.
    const std::vector<Case> cases{
        {QStringLiteral("10:42:07  ⬆ DSC_0001.JPG"),
         {QStringLiteral("10:42:07"), QStringLiteral("arrow.up.circle.fill"), LogLine::Tone::accent,
          QStringLiteral("DSC_0001.JPG")}},
        {QStringLiteral("10:42:07  ⚠\uFE0F ต่อเว็บไม่ได้"),
         {QStringLiteral("10:42:07"), QStringLiteral("exclamationmark.triangle.fill"), LogLine::Tone::orange,
          QStringLiteral("ต่อเว็บไม่ได้")}},
        {QStringLiteral("10:42:07  📷 รับจากกล้อง A"),
         {QStringLiteral("10:42:07"), QStringLiteral("circle.fill"), LogLine::Tone::secondary,
          QStringLiteral("📷 รับจากกล้อง A")}},
        {QStringLiteral("10:42"), {QStringLiteral("10:42"), QStringLiteral("circle.fill"), LogLine::Tone::secondary, {}}},
        {QStringLiteral("10:42:07  + ⚠ ชื่อซ้ำ"),
         {QStringLiteral("10:42:07"), QStringLiteral("plus.circle.fill"), LogLine::Tone::accent,
          QStringLiteral("⚠ ชื่อซ้ำ")}},
        {QStringLiteral("10:42:07  ✓ เสร็จ"),
         {QStringLiteral("10:42:07"), QStringLiteral("checkmark.circle.fill"), LogLine::Tone::green,
          QStringLiteral("เสร็จ")}},
        {QStringLiteral("10:42:07  ⏸ พัก"),
         {QStringLiteral("10:42:07"), QStringLiteral("pause.circle.fill"), LogLine::Tone::orange, QStringLiteral("พัก")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(LogLine::parse(c.line), c.expected);
    }
}

TEST(NumberFormats, GroupedNumbers)
{
    EXPECT_EQ(TextFormats::num(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(TextFormats::num(1234567), QStringLiteral("1,234,567"));
}

TEST(PiecesInAFont, OnlyThePiecesTakeTheFontInTheirOrder)
{
    QFont mono(QStringLiteral("Noto Sans Mono"));
    // The point size ends up in the span as "font-size:13pt", so it has to match the literal
    // below.
    mono.setPointSizeF(13);
    const QString open = QStringLiteral("<span style=\"font-family:'Noto Sans Mono'; font-size:13pt\">");
    struct Case {
        QString text;
        QStringList pieces;
        QString html;
    };
    // Text around the pieces is escaped too: "a<b 1" becomes "a&lt;b " followed by the span.
    const QList<Case> cases{
        {QStringLiteral("หรือ 02121 ก็ได้"), {QStringLiteral("02121")},
         QStringLiteral("หรือ ") + open + QStringLiteral("02121</span> ก็ได้")},
        {QStringLiteral("หรือ 02121 หรือ 02122"), {QStringLiteral("02121"), QStringLiteral("02122")},
         QStringLiteral("หรือ ") + open + QStringLiteral("02121</span> หรือ ") + open + QStringLiteral("02122</span>")},
        // A piece that is not there (or only before the last one found) is left out.
        {QStringLiteral("a<b 1"), {QStringLiteral("1"), QStringLiteral("a")}, QStringLiteral("a&lt;b ") + open + QStringLiteral("1</span>")},
        {QStringLiteral("ช่อง Port"), {}, QStringLiteral("ช่อง Port")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormats::withPiecesIn(c.text, c.pieces, mono).toStdString(), c.html.toStdString());
}

TEST(ThinBarFill, ClampedWithASixPointStub)
{
    // The width is the fraction times 200, held between 6 and 200: 0.5 gives 100, while 1.7 would
    // give 340 and stops at 200. NaN compares false with everything, so it needs its own way to
    // the stub.
    EXPECT_DOUBLE_EQ(ThinBar::fillWidth(0, 200), 6);
    EXPECT_DOUBLE_EQ(ThinBar::fillWidth(0.5, 200), 100);
    EXPECT_DOUBLE_EQ(ThinBar::fillWidth(1.7, 200), 200);
    EXPECT_DOUBLE_EQ(ThinBar::fillWidth(-1, 200), 6);
    EXPECT_DOUBLE_EQ(ThinBar::fillWidth(std::nan(""), 200), 6);
}

} // namespace

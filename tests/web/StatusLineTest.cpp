/*
 * Checks the status line made from an uploader snapshot and the status body that carries such a
 * line. make joins the pieces that have something to say, stateText gives the wording of a single
 * state, and body adds counts, mode, device name and times to a finished line. Long texts are cut
 * to fixed lengths.
 */
#include "web/StatusLine.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const DeviceIdentity device{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Studio PC"), std::nullopt};

TEST(StatusLine, LineFromItsPieces)
{
    UploaderSnapshot s;
    EXPECT_EQ(StatusLine::make(s, std::nullopt, std::nullopt), QStringLiteral("ส่งครบแล้ว"));
    // Zero silent minutes and an empty FTP text add nothing.
    EXPECT_EQ(StatusLine::make(s, 0, QString()), QStringLiteral("ส่งครบแล้ว"));

    s.pending = 5;
    s.state = UploaderState::offline;
    s.lastError = QStringLiteral("ต่ออินเทอร์เน็ตไม่ได้");
    // The pieces come in a fixed order: count, state, silent plug-in, FTP text and last error.
    EXPECT_EQ(StatusLine::make(s, 12, QStringLiteral("FTP ส่งเลย · 3 รูปวันนี้")),
              QStringLiteral("รอส่ง 5 · ออฟไลน์ · ปลั๊กอิน Lightroom เงียบ 12 นาที · FTP ส่งเลย · 3 รูปวันนี้ · ล่าสุด: ต่ออินเทอร์เน็ตไม่ได้"));

    s = {};
    s.state = UploaderState::captive;
    // The same non-breaking hyphen as the rest of the interface.
    EXPECT_EQ(StatusLine::make(s, std::nullopt, std::nullopt), QStringLiteral("ส่งครบแล้ว · ติด Wi‑Fi โรงแรม"));
    // 200 letters plus the texts before them are cut to a line of 160 in all.
    s.lastError = QString(200, QLatin1Char('e'));
    EXPECT_EQ(StatusLine::make(s, std::nullopt, std::nullopt).size(), 160);
}

TEST(StatusLine, StateTexts)
{
    // idle and running have no text of their own, so stateText returns nothing for them rather
    // than an empty string.
    const struct {
        UploaderState state;
        std::optional<QString> text;
    } cases[] = {
        {UploaderState::idle, std::nullopt},
        {UploaderState::running, std::nullopt},
        {UploaderState::noKey, QStringLiteral("ยังไม่ได้ใส่รหัส")},
        {UploaderState::belowMin, QStringLiteral("ต้องอัปเดตแอพ")},
        {UploaderState::backoff, QStringLiteral("เว็บขัดข้อง รอลองใหม่")},
        {UploaderState::otherInstance, QStringLiteral("แอพเปิดซ้อน 2 ตัว")},
        {UploaderState::lockFailed, QStringLiteral("เปิดไฟล์ล็อกของแอพไม่ได้ (สิทธิ์หรือดิสก์)")},
        {UploaderState::deviceRevoked, QStringLiteral("เครื่องนี้ถูกเพิกถอน")},
        {UploaderState::termsRequired, QStringLiteral("รอยอมรับข้อตกลง")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusLine::stateText(c.state), c.text) << qPrintable(UploaderStates::rawValue(c.state));
}

TEST(StatusLine, BodyFields)
{
    UploaderSnapshot s;
    // Negative counts are posted as 0.
    s.pending = -2;
    s.failed24h = -1;
    // At an offset of 7 hours, 08:00:01 is 01:00:01 in UTC, the form in which the body writes
    // times.
    const QDateTime now(QDate(2025, 3, 9), QTime(8, 0, 1), Qt::OffsetFromUTC, 7 * 3600);
    StatusBody b = StatusLine::body(s, true, QStringLiteral("direct"), QStringLiteral("ส่งครบแล้ว"), device, now, std::nullopt);
    EXPECT_EQ(b.pending, 0);
    EXPECT_EQ(b.failed24h, 0);
    // The mode direct is posted as idle, while ftpDirect below is carried over unchanged.
    EXPECT_EQ(b.mode, QStringLiteral("idle"));
    EXPECT_TRUE(b.pluginAlive);
    // No pass yet: the body carries the time of posting.
    EXPECT_EQ(b.lastPassAt, QStringLiteral("2025-03-09T01:00:01Z"));
    EXPECT_EQ(b.toJson().value(QStringLiteral("lastPassAt")).toString(), b.lastPassAt);
    EXPECT_EQ(StatusBody::fromJson(b.toJson()), b);

    s.lastPassAt = QDateTime(QDate(2025, 3, 8), QTime(14, 5, 9), Qt::OffsetFromUTC, 7 * 3600);
    // The emoji takes two UTF-16 units, so the name has 41. A cut at 40 would split the pair, and
    // therefore the whole emoji goes and 39 letters stay.
    const DeviceIdentity longName{device.id, QString(39, QLatin1Char('n')) + QStringLiteral("😀"), std::nullopt};
    b = StatusLine::body(s, false, QStringLiteral("ftpDirect"), QString(170, QLatin1Char('l')), longName, now, std::nullopt);
    EXPECT_EQ(b.lastPassAt, QStringLiteral("2025-03-08T07:05:09Z"));
    EXPECT_EQ(b.mode, QStringLiteral("ftpDirect"));
    EXPECT_EQ(b.line.size(), 160);
    EXPECT_EQ(b.deviceName, QString(39, QLatin1Char('n')));
    EXPECT_EQ(StatusLine::body(s, false, "lr", "", DeviceIdentity{device.id, QString(50, QLatin1Char('a')), {}}, now, {}).deviceName,
              QString(40, QLatin1Char('a')));
}

} // namespace

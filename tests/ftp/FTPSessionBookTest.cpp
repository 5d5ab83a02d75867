// The session book: what a lost camera connection means.
#include "QtPrinters.h"

#include "ftp/FTPSessionBook.h"

#include <gtest/gtest.h>

TEST(FTPSessionBook, DropWording)
{
    using K = FTPEventKind;
    const QString timeout = QStringLiteral("กล้องเงียบหายไป ~20 วิ (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)");
    const QList<std::tuple<QString, bool, FTPSessionBook::DropInfo>> cases{
        {"ETIMEDOUT", false, {false, K::disconnect, timeout}},
        {"ECONNRESET", false, {true, K::drop, QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ")}},
        {"FIN", false, {true, K::drop, QStringLiteral("กล้องตัดการเชื่อมต่อเอง")}},
        {"EPIPE", false, {true, K::drop, QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)")}},
        {"ETIMEDOUT", true, {true, K::drop, QStringLiteral("หลุดระหว่างส่ง DSC_1.JPG: ") + timeout + QStringLiteral(" · ได้ 812 KB")}},
    };
    for (const auto& [why, mid, info] : cases)
        EXPECT_EQ(FTPSessionBook::dropInfo(why, mid, 812, "DSC_1.JPG"), info) << why.toStdString();
    EXPECT_EQ(FTPSessionBook::dropInfo("FIN", true, 0, "").detail,
              QStringLiteral("หลุดระหว่างส่งไฟล์: กล้องตัดการเชื่อมต่อเอง · ได้ 0 KB"));
}


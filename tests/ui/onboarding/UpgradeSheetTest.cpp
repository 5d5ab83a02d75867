// The upgrade notice: its lines by notice, its buttons, that only the key
// button ends it, and its numbered steps.
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/UIScale.h"
#include "ui/onboarding/UpgradeDialog.h"
#include "ui/onboarding/UpgradeSheet.h"

#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

TEST(UpgradeSheet, LinesNameTheCutOffAndAnOldJob)
{
    const QDateTime at(QDate(2026, 7, 7), QTime(9, 5));
    const QList<UpgradeSheet::Line> plain = UpgradeSheet::lines({at, QString()});
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain[2].text, QStringLiteral("รูปใน Vorbel_OUT ที่ export ก่อน 7 ก.ค. 09:05 จะไม่ถูกส่ง (งานทดสอบเก่า)"));
    const QList<UpgradeSheet::Line> job = UpgradeSheet::lines({at, QStringLiteral("Test 0612")});
    ASSERT_EQ(job.size(), 5);
    EXPECT_EQ(job[4].symbol, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(job[4].text, QStringLiteral("ชื่องาน FTP เดิม \"Test 0612\" เป็นงานทดสอบเก่า — ตั้งชื่องานใหม่ในหน้า โหมด FTP ก่อนถ่ายครั้งหน้า"));
}

TEST(UpgradeSheet, OnlyTheKeyButtonOrReturnEndsIt)
{
    int entered = 0;
    int opened = 0;
    QWidget window;
    auto* sheet = new UpgradeSheet({QDateTime::currentDateTime(), QString()}, [&] { ++entered; }, [&] { ++opened; }, {});
    EXPECT_EQ(sheet->adminButton(), nullptr); // the administrator application is not installed
    UpgradeDialog dialog(sheet, &window);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(entered, 0);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    sheet->keyButton()->click();
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(opened, 0);
}

// The help's step numbers are the kit's round badges in the accent colour,
// round at every text size (a rounded square's corner is filled where a
// circle's is not).
TEST(UpgradeSheet, StepNumbersAreRoundAtEveryTextSize)
{
    UpgradeSheet sheet({QDateTime::currentDateTime(), QString()}, [] {}, [] {}, {});
    sheet.show();
    const QList<StepBadge*> badges = sheet.findChildren<StepBadge*>();
    ASSERT_EQ(badges.size(), UpgradeSheet::steps().size());
    for (qsizetype i = 0; i < badges.size(); ++i) {
        EXPECT_EQ(badges[i]->text(), QString::number(i + 1));
        EXPECT_EQ(badges[i]->look().fill, Palette::of(badges[i]).accent);
    }
    for (const double size : {UIScale::minimum, 1.0, UIScale::maximum}) {
        UIScale::shared().setFactor(size);
        StepBadge* badge = badges.first();
        const QImage image = badge->grab().toImage();
        const int side = badge->width();
        EXPECT_EQ(side, qRound(20 * size));
        // Filled above the number; on the diagonal, the last pixel wholly
        // off the circle shows what is behind, as the very corner does (a
        // rounded square's 10-pixel corner covers it at the largest size).
        EXPECT_EQ(image.pixelColor(side / 2, side / 8).rgb(), Palette::of(badge).accent.rgb()) << size;
        const int corner = static_cast<int>(side * (1 - M_SQRT1_2) / 2) - 1;
        EXPECT_EQ(image.pixelColor(corner, corner), image.pixelColor(0, 0)) << size;
    }
    UIScale::shared().setFactor(1.0);
}

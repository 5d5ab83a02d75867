// The upgrade notice: its lines by notice, its buttons, and that only the key
// button ends it.
#include "ui/kit/OvButton.h"
#include "ui/onboarding/UpgradeDialog.h"
#include "ui/onboarding/UpgradeSheet.h"

#include <QTest>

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

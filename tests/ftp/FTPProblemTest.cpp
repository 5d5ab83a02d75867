// The problem text: what sets it, and what takes it back.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(FTPProblem, TextsNameTheFile)
{
    FTPProblem p;
    p.truncated("DCIM/IMG_9.JPG");
    EXPECT_EQ(p.text(), QStringLiteral("ไฟล์ IMG_9.JPG มาไม่ครบ (Wi-Fi สะดุด?) — ถ้ากล้องไม่ส่งซ้ำใน 1 นาที ให้ปิด-เปิดกล้อง (หรือเปิด Keep connection)"));
    p.diskError("IMG_9.JPG");
    EXPECT_EQ(p.text(), QStringLiteral("เขียนไฟล์ IMG_9.JPG ลงดิสก์ไม่ได้ (ดิสก์เต็ม?) — เคลียร์พื้นที่แล้วให้กล้องส่งใหม่"));
    p.clear();
    EXPECT_TRUE(p.text().isEmpty());
}

TEST(FTPProblem, ArrivalsTakeBackOnlyWhatTheyAnswer)
{
    FTPProblem p;
    QSignalSpy changed(&p, &FTPProblem::changed);
    p.truncated("IMG_1.JPG");
    p.stored("IMG_2.JPG", false);
    EXPECT_FALSE(p.text().isEmpty());
    p.stored("IMG_1.JPG", true); // the same file, even from this machine
    EXPECT_TRUE(p.text().isEmpty());
    EXPECT_EQ(changed.count(), 2);

    // A failed active connection goes with the next camera upload only.
    p.activeFailed();
    EXPECT_EQ(p.text(), FTPProblem::activeFailedText);
    p.stored("local.jpg", true);
    EXPECT_EQ(p.text(), FTPProblem::activeFailedText);
    p.stored("IMG_3.JPG", false);
    EXPECT_TRUE(p.text().isEmpty());

    // Another text set meanwhile stays.
    p.activeFailed();
    p.set("other");
    p.stored("IMG_4.JPG", false);
    EXPECT_EQ(p.text(), "other");
    p.clearIf("not shown");
    EXPECT_EQ(p.text(), "other");
    p.clearIf("other");
    EXPECT_TRUE(p.text().isEmpty());
}

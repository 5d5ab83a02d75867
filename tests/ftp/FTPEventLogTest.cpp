// The event list and the log lines it writes.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(FTPEventLog, KeepsTheNewestFortyAndLogsEveryOne)
{
    PartsRig rig;
    for (int i = 1; i <= 41; ++i)
        rig.events.record(FTPEventKind::error, "192.168.1.31", QString::number(i));
    rig.events.line("-", "server", "not an event");
    ASSERT_EQ(rig.events.events().size(), 40);
    EXPECT_EQ(rig.events.events().first().detail, "41");
    EXPECT_EQ(rig.events.events().first().time, rig.clock);
    EXPECT_EQ(rig.events.events().last().detail, "2");
    EXPECT_EQ(linesOfKind(rig.logLines(), "error").size(), 41);
    EXPECT_EQ(linesOfKind(rig.logLines(), "server"), QStringList{"not an event"});
}

// A login refused while a stand-in served carries the stand-in's reason: a
// keyring locked, out of reach, or not answering. The log line stays the same.
TEST(FTPEventLog, RefusalsOfAStandInCarryItsReason)
{
    PartsRig rig;
    const QString refused = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)");
    const auto refuse = [&](bool standIn) {
        rig.events.record(FTPEventKind::loginFailed, "192.168.1.31", refused, standIn);
        const FTPEvent e = rig.events.events().first();
        // Locked is the reason unless the server tells another.
        const char* reasons[] = {"", "out of reach", "no answer"};
        return QStringList{e.standIn ? "stand-in" : "", reasons[int(e.standInReason)]};
    };
    EXPECT_EQ(refuse(true), (QStringList{"stand-in", ""}));
    rig.events.setStandInReason(StandInReason::unreachable);
    EXPECT_EQ(refuse(true), (QStringList{"stand-in", "out of reach"}));
    rig.events.setStandInReason(StandInReason::noAnswer);
    EXPECT_EQ(refuse(true), (QStringList{"stand-in", "no answer"}));
    EXPECT_EQ(refuse(false), (QStringList{"", ""}));
    EXPECT_EQ(linesOfKind(rig.logLines(), "loginFailed"), QStringList(4, refused));
}

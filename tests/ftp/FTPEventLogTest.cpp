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

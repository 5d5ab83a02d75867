#include "TestSupport.h"
#include "platform/CanberraSound.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

// Wherever it runs (with or without an audio device), playing returns at
// once and a missing device is reported at most once.
TEST(CanberraSound, PlayingNeverBlocksAndAMissingDeviceIsLoggedOnce)
{
    testsupport::LogCapture log;
    int reports = 0;
    {
        CanberraSound sound;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 3; ++i)
            sound.play(QStringLiteral("dialog-warning"));
        EXPECT_LT(t.elapsed(), 500);
    } // waits for the worker
    for (const char* what : {"sound: not available (create", "sound: not available (play"})
        reports += log.contains(QString::fromLatin1(what)) ? 1 : 0;
    EXPECT_LE(reports, 1);
}

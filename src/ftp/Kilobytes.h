#pragma once

#include <QtGlobal>

// Whole kilobytes (1,024 bytes) of a file size as the FTP texts and counters
// show them: rounded down, but 1 for anything under 1,024 bytes (also 0).
inline qint64 wholeKB(qint64 bytes)
{
    return bytes < 1024 ? 1 : bytes / 1024;
}

// Speed in KB per second, truncated; a time under a millisecond counts as one.
inline qint64 kbPerSecond(qint64 bytes, double seconds)
{
    return static_cast<qint64>(static_cast<double>(wholeKB(bytes)) / qMax(seconds, 0.001));
}

#pragma once

#include "ftp/FTPEvent.h"

#include <QList>

#include <optional>

// The Wi-Fi link quality of a camera, best first.
enum class CameraSignal { good, fair, weak, unknown };

namespace CameraSignals {

// Judged from the typical speed in KB/s (none when unknown), the drops and
// the photos received today.
CameraSignal judge(std::optional<qint64> kbps, qint64 drops, qint64 received);

// The typical upload speed in KB/s read from the newest upload events:
// the mean of up to 10 speeds of files over 1,024 KB, else of up to 10 of
// any size; none when no upload event carries a speed.
std::optional<qint64> typicalSpeed(const QList<FTPEvent>& events);

} // namespace CameraSignals

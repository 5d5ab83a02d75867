#pragma once

#include "status/OverviewSnapshot.h"

#include <QDateTime>
#include <QList>

#include <optional>

struct FTPServerView;
class FTPCameraBook;

// The overview's FTP camera block: link state, addresses, speed and Wi-Fi
// quality (the thresholds are the camera registry's, CameraSignals).
namespace CameraBlock {

constexpr qint64 quietSecs = 1800;    // a login this recent makes the camera quiet

// `model`: the camera name read from the photos, when known.
OverviewSnapshot::Camera make(const FTPServerView& ftp, const std::optional<QString>& model,
                              const FTPCameraBook& book, const QDateTime& now);
// The worst verdict among the cameras sending now (all when none sends).
CameraSignal worstSignal(const QList<FTPCameraRow>& rows);

} // namespace CameraBlock

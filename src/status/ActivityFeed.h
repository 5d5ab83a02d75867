#pragma once

#include "status/OverviewModel.h"
#include "status/OverviewSnapshot.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

struct FTPEvent;

// The overview's activity card: photos that reached the gallery, files and
// connections of the cameras, and guests opening the gallery, merged into
// one time line, bursts folded, at most six rows, newest first.
namespace ActivityFeed {

constexpr int rows = 6;
constexpr qint64 burstGapSecs = 120;

struct Inputs {
    QList<FTPEvent> ftpEvents;  // newest first
    QList<Upload> uploads;      // newest first
    QList<OverviewModel::GuestEvent> guests; // newest first
    std::optional<EventMeta> current;
    std::optional<QString> cameraModel;
    qint64 drops = 0;           // today's connection drops
    QDateTime now;
    // The camera's name for an address; set only when several cameras are known.
    std::function<std::optional<QString>(const QString& ip)> label;
};

// `delay` gives a photo's shutter-to-upload seconds when known.
QList<OverviewSnapshot::FeedItem> make(const Inputs& in,
                                       const std::function<std::optional<qint64>(const Upload&)>& delay);

} // namespace ActivityFeed

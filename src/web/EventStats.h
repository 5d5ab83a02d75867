#pragma once

#include <QDateTime>

#include <optional>

// The counters of one web event and when they were read.
struct EventStats {
    std::optional<qint64> photos;
    std::optional<qint64> views;
    std::optional<qint64> saves;
    QDateTime at;
    // Of the photos this run of the uploader added to the event
    // (UploadTally::added), how many `photos` holds: those added later
    // come on top of it. None: not known.
    std::optional<int> addedAtRead;

    bool operator==(const EventStats&) const = default;
};

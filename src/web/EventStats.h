#pragma once

#include <QDateTime>

#include <optional>

// The counters of one web event and when they were read.
struct EventStats {
    std::optional<qint64> photos;
    std::optional<qint64> views;
    std::optional<qint64> saves;
    QDateTime at;

    bool operator==(const EventStats&) const = default;
};

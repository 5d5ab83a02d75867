#pragma once

#include "status/OverviewSnapshot.h"

#include <QStringList>

#include <optional>

// Fixed, self-consistent overview snapshots for drawing the page without live
// services (the page gallery, the tests and the benchmark).
namespace OverviewDemo {

// One camera's event day; `cover` and `photos` are picture files to show.
OverviewSnapshot make(bool paused = false, bool unlimited = false, const std::optional<QString>& cover = std::nullopt,
                      const QStringList& photos = {});
// Several cameras sending to one event.
OverviewSnapshot multi(const std::optional<QString>& cover = std::nullopt, const QStringList& photos = {});

} // namespace OverviewDemo

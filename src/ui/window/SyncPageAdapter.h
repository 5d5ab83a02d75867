#pragma once

#include "ui/window/SyncPageSnapshot.h"

#include <QDateTime>

#include <functional>

class SyncEngine;

// Builds the sending page's snapshot from the live models.
namespace SyncPageAdapter {

// `exists` tells whether something is at a path (injected for tests);
// `pluginCarried`: the build carries the Lightroom plug-in.
SyncPageSnapshot make(const SyncEngine& engine, const WebSyncInfo& web, const QDateTime& now, const QString& home,
                      const std::function<bool(const QString&)>& exists, bool pluginCarried);
// `path` with every occurrence of `home` written as "~" (unchanged while
// `home` is empty).
QString tilde(const QString& path, const QString& home);

} // namespace SyncPageAdapter

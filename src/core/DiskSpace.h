#pragma once

#include <QString>

#include <optional>

namespace DiskSpace {

// The space free for this user, in bytes, on the volume holding `path`; none
// when it cannot be found.
std::optional<qint64> freeBytes(const QString& path);

} // namespace DiskSpace

/*
 * Asks the volume for the bytes open to this user and turns to its total free bytes when that
 * figure is not positive.
 */
#include "core/DiskSpace.h"

#include <QStorageInfo>

namespace DiskSpace {

std::optional<qint64> freeBytes(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    if (const qint64 available = volume.bytesAvailable(); available > 0)
        return available;
    const qint64 free = volume.bytesFree();
    return free >= 0 ? std::optional<qint64>(free) : std::nullopt;
}

} // namespace DiskSpace

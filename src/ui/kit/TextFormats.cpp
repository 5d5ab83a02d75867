#include "ui/kit/TextFormats.h"

#include "core/Fmt.h"

namespace TextFormats {

QString size(double bytes)
{
    if (bytes < 1073741824.0)
        return QString::asprintf("%.0f MB", bytes / 1048576.0);
    return QString::asprintf("%.2f GB", bytes / 1073741824.0);
}

QString num(const std::optional<qint64>& n)
{
    return n ? Fmt::grouped(*n) : QStringLiteral("—");
}

} // namespace TextFormats

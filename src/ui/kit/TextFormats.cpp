#include "ui/kit/TextFormats.h"

#include "core/Fmt.h"

namespace TextFormats {

QString num(const std::optional<qint64>& n)
{
    return n ? Fmt::grouped(*n) : QStringLiteral("—");
}

} // namespace TextFormats

#include "ui/window/StudioFmt.h"

#include <cmath>

namespace StudioFmt {

namespace {

const QString kUnlimited = QStringLiteral("ไม่จำกัด");

// Rounds half away from zero with the point as separator, as printf does.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

QString bytes(qint64 n)
{
    n = std::max<qint64>(n, 0);
    if (n > 1073741823) {
        const double g = static_cast<double>(n) / 1073741824.0;
        if (g >= 10)
            return fixed(g, 0) + QStringLiteral(" GB");
        return fixed(g, g != std::round(g) ? 1 : 0) + QStringLiteral(" GB");
    }
    return fixed(static_cast<double>(n) / 1048576.0, 0) + QStringLiteral(" MB");
}

QString days(qint64 n)
{
    return n < 1 ? kUnlimited : QString::number(n) + QStringLiteral(" วัน");
}

QString jobs(qint64 n)
{
    return n < 1 ? kUnlimited : QString::number(n) + QStringLiteral(" งาน");
}

QString quota(const StudioLimits& limits)
{
    if (limits.unlimited)
        return QStringLiteral("พื้นที่ ไม่จำกัด · งาน ไม่จำกัด");
    const QString storage = limits.maxBytes < 1 ? QStringLiteral("พื้นที่ไม่จำกัด") : bytes(limits.maxBytes);
    return storage + QStringLiteral(" · ") + jobs(limits.maxJobs);
}

} // namespace StudioFmt

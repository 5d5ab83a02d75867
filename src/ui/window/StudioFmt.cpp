/*
 * Turns limit numbers into Thai text, with a count below 1 read as no limit.
 */
#include "ui/window/StudioFmt.h"

#include "core/Fmt.h"

namespace StudioFmt {

namespace {

const QString kUnlimited = QStringLiteral("ไม่จำกัด");

} // namespace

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
    // The flag wins over the numbers, so any maxBytes or maxJobs filled in beside it stays
    // unshown.
    if (limits.unlimited)
        return QStringLiteral("พื้นที่ ไม่จำกัด · งาน ไม่จำกัด");
    const QString storage = limits.maxBytes < 1 ? QStringLiteral("พื้นที่ไม่จำกัด") : Fmt::bytes(limits.maxBytes);
    return storage + QStringLiteral(" · ") + jobs(limits.maxJobs);
}

} // namespace StudioFmt

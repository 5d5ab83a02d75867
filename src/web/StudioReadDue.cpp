/*
 * Decides from the time since the last read, and a fixed order of rules, whether the studio record
 * is due again.
 */
#include "web/StudioReadDue.h"

namespace {

bool atLeast(const std::optional<QDateTime>& last, const QDateTime& now, double seconds)
{
    return !last || last->msecsTo(now) >= qint64(seconds * 1000);
}

} // namespace

bool StudioReadDue::due(const QDateTime& now) const
{
    if (backoffUntil) {
        // With 600000 ms left, reads wait; at 0 or at 700000 the back-off is ignored.
        const qint64 left = now.msecsTo(*backoffUntil);
        if (left > 0 && left <= 660000)
            return false;
    }
    if (badKey)
        return !sameBadKey || atLeast(lastMeAt, now, 900);
    if (wanted)
        return atLeast(lastMeAt, now, 15);
    return atLeast(lastMeAt, now, interval());
}

double StudioReadDue::interval() const
{
    if (oldWeb)
        return 900;
    if (steady)
        return idle ? 1800 : 300;
    return idle ? 300 : 60;
}

/*
 * Keeps one day's upload figures: both note methods first roll the meter to the day of the given
 * time, which empties it on a change, and body() works on a copy.
 */
#include "web/UsageMeter.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

QString UsageMeter::thaiDay(const QDateTime& t)
{
    const QDate d = t.toTimeZone(QTimeZone(7 * 3600)).date();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

void UsageMeter::roll(const QDateTime& now)
{
    const QString today = thaiDay(now);
    if (today == day)
        return;
    *this = UsageMeter{};
    day = today;
}

void UsageMeter::noteUpload(double latency, const QDateTime& now)
{
    roll(now);
    ++up;
    // A latency that is not finite counts as 0; 1.6 becomes 2.
    const qint64 seconds = std::isfinite(latency) ? qint64(std::clamp(std::round(latency), 0.0, 86400.0)) : 0;
    lmax = std::max(lmax, seconds);
    if (samples.size() < maxSamples)
        samples.append(seconds);
}

void UsageMeter::noteTick(qint64 pending, const std::optional<QDateTime>& lastSuccessAt, const QDateTime& now)
{
    roll(now);
    backlog = std::max(backlog, pending);
    const bool waitedLong = !lastSuccessAt || lastSuccessAt->msecsTo(now) > 300 * 1000;
    // The first tick of a day adds no stall time; later gaps add at most 600 seconds each.
    if (lastTick && pending >= 1 && waitedLong)
        stallSec += std::clamp(double(lastTick->msecsTo(now)) / 1000.0, 0.0, 600.0);
    lastTick = now;
}

UsageDay UsageMeter::body(const QDateTime& now) const
{
    UsageMeter m = *this;
    m.roll(now);
    std::sort(m.samples.begin(), m.samples.end());
    // An even count takes the upper middle: 1, 2, 3, 4 gives 3.
    const qint64 median = m.samples.isEmpty() ? 0 : m.samples.at(m.samples.size() / 2);
    return UsageDay{m.day, m.up, median, m.lmax, qint64(std::round(m.stallSec / 60.0)), m.backlog};
}

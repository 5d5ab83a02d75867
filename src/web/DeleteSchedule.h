#pragma once

#include "web/EventMeta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The days on which the web deletes events ("yyyy-MM-dd"), counted as
// calendar days in Thailand (Asia/Bangkok) whatever this machine's time zone.
// Pure functions, safe on any thread (the uploader's thread included).
namespace DeleteSchedule {

// An event whose deletion day is near, as the warnings show it.
struct Soon {
    EventMeta meta;
    int days = 0;     // whole days left; 0 once the day has come or passed
    QString dateText; // the day as shown: "8 ก.ค. 69"

    bool operator==(const Soon&) const = default;
};

// Asia/Bangkok, or a fixed UTC+7 where the zone database lacks it (this thread's copy).
const QTimeZone& zone();

// The text when it is exactly "yyyy-MM-dd" and a real calendar day.
std::optional<QString> valid(const std::optional<QString>& text);

// Whole days from the Thai day of `now` to that day: 0 on the day itself,
// negative after it; nothing for a text that is not a valid day.
std::optional<int> daysLeft(const std::optional<QString>& text, const QDateTime& now);

// The Thai calendar day of `now` as "yyyy-MM-dd".
QString today(const QDateTime& now);

// A valid day in its display form (Buddhist-era year); other text unchanged.
QString shortDay(const QString& text);

// Some event's deletion day has come or passed.
bool anyDue(const QList<EventMeta>& metas, const QDateTime& now);

// The events whose deletion day is at most `within` days away, overdue ones
// included: fewest days first, then by title, then by code.
QList<Soon> soon(const QList<EventMeta>& metas, const QDateTime& now, int within = 7);

// The Thai line announcing one of them.
QString headline(const Soon& soon);

} // namespace DeleteSchedule

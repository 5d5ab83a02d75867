#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Thai relative time of a past moment: "เมื่อครู่" below a minute (also for a
// moment in the future), whole minutes below an hour, whole hours below six
// hours, else thaiDateTime(date). No date gives "—".
QString thaiAgo(const std::optional<QDateTime>& date, const QDateTime& now);

// Day of the month, the Thai month abbreviation and the local clock time
// "HH:mm", e.g. "7 ก.ค. 09:05". The year is never shown.
QString thaiDateTime(const QDateTime& date);

// A calendar day as "d MMM yy" with the Thai month abbreviation and the last
// two digits of the Buddhist-era year, e.g. "8 ก.ค. 69" for 2026-07-08.
QString thaiShortDate(const QDate& day);

// The clock time "HH:mm" (24-hour, ASCII digits) in the local time zone.
QString hhmm(const QDateTime& date);

// Age of a log line's moment: whole seconds below a minute ("N วิที่แล้ว"),
// whole minutes below an hour, else hhmm(date). A moment in the future (a
// clock set back) counts as 0 seconds. No date gives "—".
QString timeAgo(const std::optional<QDateTime>& date, const QDateTime& now);

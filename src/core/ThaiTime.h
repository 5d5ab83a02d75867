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

// Every date the user reads is Thai: Thai month names and the Buddhist-era
// year, written in full with the full month name and as its last two digits
// with the abbreviation.

// A calendar day as "d MMM yy" with the Thai month abbreviation and the last
// two digits of the Buddhist-era year, e.g. "8 ก.ค. 69" for 2026-07-08.
QString thaiShortDate(const QDate& day);

// "17 ธันวาคม 2569" for 2026-12-17.
QString thaiLongDate(const QDate& day);

// The weekday before the long date: "วันพฤหัสบดี 17 ธันวาคม 2569".
QString thaiDayDate(const QDate& day);

// An event's date as the web keeps it ("17 December 2026", English, as new
// events are made) written as thaiLongDate; a text in any other form is
// returned unchanged.
QString thaiEventDate(const QString& webDate);

// The clock time "HH:mm" (24-hour, ASCII digits) in the local time zone.
QString hhmm(const QDateTime& date);

// Age of a log line's moment: whole seconds below a minute ("N วิที่แล้ว"),
// whole minutes below an hour, else hhmm(date). A moment in the future (a
// clock set back) counts as 0 seconds. No date gives "—".
QString timeAgo(const std::optional<QDateTime>& date, const QDateTime& now);

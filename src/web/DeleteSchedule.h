#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The days on which the web deletes events ("yyyy-MM-dd"), counted in
// Thailand's calendar (UTC+7) whatever this machine's time zone.
namespace DeleteSchedule {

// The text when it is exactly "yyyy-MM-dd" and a real calendar day.
std::optional<QString> valid(const std::optional<QString>& text);

// Whole days from the Thai day of `now` to that day: 0 on the day itself,
// negative after it; nothing for a text that is not a valid day.
std::optional<int> daysLeft(const std::optional<QString>& text, const QDateTime& now);

} // namespace DeleteSchedule

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Small text formats shared by the pages.
namespace TextFormats {

// "—" without a date; whole seconds (" วิที่แล้ว") below a minute, whole
// minutes (" นาทีที่แล้ว") below an hour, else the clock time.
QString timeAgo(const std::optional<QDateTime>& date, const QDateTime& now);
// "HH:mm" in local time with ASCII digits.
QString hhmm(const QDateTime& date);
// Below 2^30 bytes "%.0f MB" of 2^20, else "%.2f GB" of 2^30.
QString size(double bytes);
// "—" without a value, else the grouped decimal number.
QString num(const std::optional<qint64>& n);

} // namespace TextFormats

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The date and time texts of the overview and the photo route.
namespace OvTime {

// An upload-log stamp "yyyy/MM/dd HH:mm:ss" in local time; none unless the
// text is exactly in that form and a real moment.
std::optional<QDateTime> stamp(const QString& text);
// Thai weekday, day, month name and year: thaiDayDate, "วันพุธ 30 กันยายน 2569".
QString thaiDate(const QDateTime& date);
QString hm(const QDateTime& date);  // "HH:mm"
QString hms(const QDateTime& date); // "HH:mm:ss"
// Up to 89 seconds "N วิ"; from 90 on minutes with one decimal: "1.5 นาที".
QString secs(qint64 seconds);

} // namespace OvTime

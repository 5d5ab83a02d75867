/*
 * Parses upload-log stamps strictly and formats the times and durations that are shown as text.
 */
#include "status/OvTime.h"

#include "core/ThaiTime.h"

#include <QLocale>

namespace OvTime {

std::optional<QDateTime> stamp(const QString& text)
{
    static const QString pattern = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    if (text.size() != pattern.size())
        return std::nullopt;
    const QDateTime d = QDateTime::fromString(text, pattern);
    // Writing the moment back must give the same text, so a stamp the parser shifted to another
    // time is refused.
    if (!d.isValid() || d.toString(pattern) != text)
        return std::nullopt;
    return d;
}

QString thaiDate(const QDateTime& date)
{
    return thaiDayDate(date.date());
}

QString hm(const QDateTime& date)
{
    return date.toString(QStringLiteral("HH:mm"));
}

QString hms(const QDateTime& date)
{
    return date.toString(QStringLiteral("HH:mm:ss"));
}

QString secs(qint64 seconds)
{
    if (seconds < 90)
        return QString::number(seconds) + QStringLiteral(" วิ");
    // Rounded to one decimal: 100 seconds give 1.7.
    return QString::asprintf("%.1f", double(seconds) / 60) + QStringLiteral(" นาที");
}

} // namespace OvTime

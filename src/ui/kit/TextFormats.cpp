#include "ui/kit/TextFormats.h"

#include "core/Fmt.h"

namespace TextFormats {

QString timeAgo(const std::optional<QDateTime>& date, const QDateTime& now)
{
    if (!date)
        return QStringLiteral("—");
    const qint64 age = date->msecsTo(now) / 1000; // toward zero
    if (age <= 59)
        return QString::number(age) + QStringLiteral(" วิที่แล้ว");
    if (age <= 3599)
        return QString::number(age / 60) + QStringLiteral(" นาทีที่แล้ว");
    return hhmm(*date);
}

QString hhmm(const QDateTime& date)
{
    return date.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString size(double bytes)
{
    if (bytes < 1073741824.0)
        return QString::asprintf("%.0f MB", bytes / 1048576.0);
    return QString::asprintf("%.2f GB", bytes / 1073741824.0);
}

QString num(const std::optional<qint64>& n)
{
    return n ? Fmt::grouped(*n) : QStringLiteral("—");
}

} // namespace TextFormats

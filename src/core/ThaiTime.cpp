/*
 * Formats dates and ages for display in Thai. Ages are measured against a `now` passed in by the
 * caller, and older ones fall back to a date or clock time. Years are shown in the Buddhist era,
 * 543 ahead of QDate's year. Month abbreviations come from a fixed table, full names from Qt's
 * Thai locale.
 */
#include "core/ThaiTime.h"

#include <QLocale>

#include <algorithm>
#include <array>

QString thaiAgo(const std::optional<QDateTime>& date, const QDateTime& now)
{
    if (!date)
        return QStringLiteral("—");
    const qint64 s = date->msecsTo(now) / 1000; // truncated toward zero
    // Future dates give a negative age and land here too.
    if (s <= 59)
        return QStringLiteral("เมื่อครู่");
    if (s < 3600)
        return QString::number(s / 60) + QStringLiteral(" นาทีที่แล้ว");
    // Hours are rounded down and used below six hours: 7199 s gives 1, and 21600 s already shows
    // the date.
    if (s < 21600)
        return QString::number(s / 3600) + QStringLiteral(" ชั่วโมงที่แล้ว");
    return thaiDateTime(*date);
}

namespace {

// Day of the month and the Thai month abbreviation: "7 ก.ค.".
QString thaiDayMonth(const QDate& date)
{
    static const std::array<QString, 12> months = {
        QStringLiteral("ม.ค."), QStringLiteral("ก.พ."), QStringLiteral("มี.ค."), QStringLiteral("เม.ย."),
        QStringLiteral("พ.ค."), QStringLiteral("มิ.ย."), QStringLiteral("ก.ค."), QStringLiteral("ส.ค."),
        QStringLiteral("ก.ย."), QStringLiteral("ต.ค."), QStringLiteral("พ.ย."), QStringLiteral("ธ.ค."),
    };
    // An invalid QDate reports month 0 and day 0; clamping both keeps the table index in range and
    // shows 1 January.
    const int month = qBound(1, date.month(), 12);
    const int day = date.day() > 0 ? date.day() : 1;
    return QString::number(day) + QLatin1Char(' ') + months[month - 1];
}

} // namespace

QString thaiDateTime(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    return thaiDayMonth(local.date()) + QLatin1Char(' ') + QLocale::c().toString(local.time(), QStringLiteral("HH:mm"));
}

QString thaiShortDate(const QDate& day)
{
    // 2024 becomes 2567 and shows as 67; the padding keeps two digits, so 2505 shows as 05.
    const int buddhistYear = day.year() + 543;
    return thaiDayMonth(day) + QLatin1Char(' ') + QStringLiteral("%1").arg(buddhistYear % 100, 2, 10, QLatin1Char('0'));
}

namespace {

const QLocale& thaiLocale()
{
    static const QLocale thai(QLocale::Thai, QLocale::Thailand);
    return thai;
}

QString buddhistYear(const QDate& day)
{
    return QString::number(day.year() + 543);
}

} // namespace

QString thaiLongDate(const QDate& day)
{
    return thaiLocale().toString(day, QStringLiteral("d MMMM")) + QLatin1Char(' ') + buddhistYear(day);
}

QString thaiDayDate(const QDate& day)
{
    return thaiLocale().toString(day, QStringLiteral("dddd")) + QLatin1Char(' ') + thaiLongDate(day);
}

// Parsed in the C locale, which expects English month names: "7 July 2024" comes out with day 7
// and year 2567. Text that does not parse is returned untouched, spaces included.
QString thaiEventDate(const QString& webDate)
{
    const QDate day = QLocale::c().toDate(webDate.trimmed(), QStringLiteral("d MMMM yyyy"));
    return day.isValid() ? thaiLongDate(day) : webDate;
}

QString hhmm(const QDateTime& date)
{
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("HH:mm"));
}

QString timeAgo(const std::optional<QDateTime>& date, const QDateTime& now)
{
    if (!date)
        return QStringLiteral("—");
    // A date in the future counts as age 0 instead of showing negative seconds.
    const qint64 age = std::max<qint64>(0, date->msecsTo(now) / 1000);
    if (age <= 59)
        return QString::number(age) + QStringLiteral(" วิที่แล้ว");
    if (age < 3600)
        return QString::number(age / 60) + QStringLiteral(" นาทีที่แล้ว");
    // From one hour on, only the clock time is shown, without a date.
    return hhmm(*date);
}

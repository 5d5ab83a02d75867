/*
 * Formats through the C locale, which keeps the month names English.
 */
#include "web/JobDate.h"

#include <QLocale>

namespace JobDate {

QString string(const QDateTime& date)
{
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("d MMMM yyyy"));
}

} // namespace JobDate

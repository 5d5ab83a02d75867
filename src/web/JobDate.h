#pragma once

#include <QDateTime>
#include <QString>

// The date text of a new event on the web.
namespace JobDate {

// "5 March 2025": day without a leading zero, English month, four-digit year,
// in local time, whatever the user's language.
QString string(const QDateTime& date);

} // namespace JobDate

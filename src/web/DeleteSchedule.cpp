#include "web/DeleteSchedule.h"

#include "core/AsciiText.h"

#include <QDate>
#include <QTimeZone>

namespace DeleteSchedule {

namespace {

std::optional<QDate> day(const std::optional<QString>& text)
{
    if (!text || text->size() != 10)
        return std::nullopt;
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        const bool dash = i == 4 || i == 7;
        if (dash ? c != QLatin1Char('-') : !AsciiText::isDigit(c))
            return std::nullopt;
    }
    const QDate d = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QString> valid(const std::optional<QString>& text)
{
    return day(text) ? text : std::nullopt;
}

std::optional<int> daysLeft(const std::optional<QString>& text, const QDateTime& now)
{
    const std::optional<QDate> d = day(text);
    if (!d)
        return std::nullopt;
    return int(now.toTimeZone(QTimeZone(7 * 3600)).date().daysTo(*d));
}

} // namespace DeleteSchedule

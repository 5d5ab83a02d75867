/*
 * Turns the deletion days the web sends as text into day counts, warnings and display text. Each
 * calculation passes through day(), which accepts only real calendar days, and thaiDay(), which
 * moves a moment to the Thai calendar first. soon() builds the sorted warning list on daysLeft(),
 * and headline() words one entry of it. The moment is always a parameter, so results do not depend
 * on when the code runs.
 */
#include "web/DeleteSchedule.h"

#include "core/AsciiText.h"
#include "core/FolderKeys.h"
#include "core/ThaiTime.h"

#include <QDate>

#include <algorithm>

namespace DeleteSchedule {

namespace {

std::optional<QDate> day(const std::optional<QString>& text)
{
    if (!text || text->size() != 10)
        return std::nullopt;
    // The shape is checked by hand: dashes at positions 4 and 7, ASCII digits elsewhere, so
    // "2025-7-008" is refused although it has ten characters.
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        const bool dash = i == 4 || i == 7;
        if (dash ? c != QLatin1Char('-') : !AsciiText::isDigit(c))
            return std::nullopt;
    }
    // The day must read back as the same text: this refuses days that do not exist.
    const QDate d = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d.toString(QStringLiteral("yyyy-MM-dd")) != *text)
        return std::nullopt;
    return d;
}

QDate thaiDay(const QDateTime& now)
{
    return now.toTimeZone(zone()).date();
}

} // namespace

const QTimeZone& zone()
{
    // One per thread: the uploader's thread counts days too, and a time zone
    // object is not meant to be shared between threads.
    thread_local const QTimeZone bangkok = [] {
        const QTimeZone named(QByteArrayLiteral("Asia/Bangkok"));
        return named.isValid() ? named : QTimeZone(7 * 3600);
    }();
    return bangkok;
}

std::optional<QString> valid(const std::optional<QString>& text)
{
    return day(text) ? text : std::nullopt;
}

std::optional<int> daysLeft(const std::optional<QString>& text, const QDateTime& now)
{
    const std::optional<QDate> d = day(text);
    if (!d || !now.isValid())
        return std::nullopt;
    // Both sides are calendar dates, so hours do not matter. 18:00 UTC on 7 July is 01:00 on 8
    // July in Bangkok, and a deletion day of 8 July gives 0, not 1.
    return int(thaiDay(now).daysTo(*d));
}

QString today(const QDateTime& now)
{
    return thaiDay(now).toString(QStringLiteral("yyyy-MM-dd"));
}

QString shortDay(const QString& text)
{
    const std::optional<QDate> d = day(text);
    return d ? thaiShortDate(*d) : text;
}

bool anyDue(const QList<EventMeta>& metas, const QDateTime& now)
{
    return std::any_of(metas.cbegin(), metas.cend(), [&now](const EventMeta& m) {
        const std::optional<int> days = daysLeft(m.deleteAt, now);
        return days && *days < 1;
    });
}

QList<Soon> soon(const QList<EventMeta>& metas, const QDateTime& now, int within)
{
    QList<Soon> out;
    for (const EventMeta& m : metas) {
        const std::optional<int> days = daysLeft(m.deleteAt, now);
        // There is no lower bound, so overdue events pass. An event three days overdue has -3 here
        // and is stored as 0 below.
        if (!days || *days > within)
            continue;
        out.append(Soon{m, std::max(*days, 0), shortDay(*m.deleteAt)});
    }
    // Overdue events share the value 0, so among themselves they follow title and code, not how
    // late they are.
    std::stable_sort(out.begin(), out.end(), [](const Soon& a, const Soon& b) {
        if (a.days != b.days)
            return a.days < b.days;
        const QString ta = FolderKeys::nfcKey(a.meta.title);
        const QString tb = FolderKeys::nfcKey(b.meta.title);
        if (ta != tb)
            return ta < tb;
        return FolderKeys::nfcKey(a.meta.code) < FolderKeys::nfcKey(b.meta.code);
    });
    return out;
}

QString headline(const Soon& soon)
{
    const QString head = QStringLiteral("งาน \"") + soon.meta.title + QLatin1Char('"');
    if (soon.days < 1)
        return head + QStringLiteral(" ถึงวันลบแล้ว (") + soon.dateText + QLatin1Char(')');
    return head + QStringLiteral(" จะถูกลบในอีก ") + QString::number(soon.days) + QStringLiteral(" วัน (") + soon.dateText
        + QLatin1Char(')');
}

} // namespace DeleteSchedule

/*
 * Turns the tab-separated text of the deleted-folder list into markers. parse() cuts each line at
 * its first two tabs, reads the left part through date(), which tries isoDate() before the older
 * form, and the middle part as a flag. A line that fails a step is dropped alone, and a hash from
 * name key to list index folds repeated folders into one marker.
 */
#include "web/TrashScan.h"

#include "core/FolderKeys.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace TrashScan {

namespace {

QString trimmedBlanks(const QString& text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (a < b && blank(text.at(a)))
        ++a;
    while (b > a && blank(text.at(b - 1)))
        --b;
    return text.mid(a, b - a);
}

// Looks at the digits instead of converting them, so a long number cannot overflow: "-007" is
// true, "000" is false, and "1x" fails the pattern.
bool nonZeroInteger(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return false;
    for (QChar c : t) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

} // namespace

std::optional<QDateTime> isoDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]+)?(Z|[+-][0-9]{2}:[0-9]{2})$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    // The pattern checks only the shape; a month 13 gets past it and is turned away here as
    // invalid.
    const QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDateTime> date(const QString& text)
{
    const QString t = trimmedBlanks(text);
    if (auto d = isoDate(t))
        return d;
    const QDateTime old = QLocale::c().toDateTime(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!old.isValid())
        return std::nullopt;
    return old;
}

QList<Marker> parse(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QList<Marker> out;
    QHash<QString, qsizetype> byKey;
    for (const QString& line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype tab1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab1 + 1);
        if (tab2 < 0)
            continue;
        const std::optional<QDateTime> at = date(line.left(tab1));
        if (!at)
            continue;
        // All text after the second tab is the name, further tabs included. "job/" becomes "job",
        // while "a/b" and a name of slashes alone are dropped.
        QString name = line.mid(tab2 + 1);
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (name.isEmpty() || name.contains(QLatin1Char('/')))
            continue;
        Marker m{name, *at, nonZeroInteger(line.mid(tab1 + 1, tab2 - tab1 - 1))};
        const QString key = FolderKeys::nfcKey(name);
        if (const auto it = byKey.constFind(key); it != byKey.cend()) {
            // The newer line takes over the old one's slot, so the indexes in `byKey` stay right;
            // at equal times the earlier line stays.
            if (m.at > out[*it].at)
                out[*it] = m;
            continue;
        }
        byKey.insert(key, out.size());
        out.append(m);
    }
    return out;
}

} // namespace TrashScan

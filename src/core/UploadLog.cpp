/*
 * Turns the uploader's text log into one summary and builds log lines in the same form that it
 * parses. read() takes the tail of the current log, and of the rotated one when today's lines may
 * reach back into it, and count() adds both to the same summary. Columns are fixed: the stamp
 * fills the first 19 characters, with the hour at indexes 11 and 12. Newer lines must be counted
 * before older ones, because the capped lists and the folder stamps keep what comes first.
 */
#include "core/UploadLog.h"

#include "core/TailLines.h"
#include "core/TsvField.h"

#include <QLocale>

namespace UploadLog {

namespace {

const QString kCopied = QStringLiteral("Copied (new)");
const QString kCopiedTail = QStringLiteral(": Copied (new)");
const QString kThumbs = QStringLiteral("/thumbs/");
const QString kInfo = QStringLiteral("INFO  : ");
const QString kStampFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
constexpr int kKeep = 12;

// Accepts ASCII digits only: QChar::isDigit also takes Thai digits, which would break the
// subtraction of '0' in hourOf.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUploadLine(QStringView line)
{
    return line.contains(kCopied) && !line.contains(kThumbs);
}

// Two digits can give up to 99, so count() checks the range before it indexes the 24 hourly
// figures.
std::optional<int> hourOf(QStringView line)
{
    if (line.size() < 13 || !isDigit(line[11]) || !isDigit(line[12]))
        return std::nullopt;
    return (line[11].unicode() - '0') * 10 + (line[12].unicode() - '0');
}

Activity activityOf(const QString& line)
{
    QString rest = line.mid(line.indexOf(kInfo) + kInfo.size());
    rest.remove(kCopiedTail);
    const QStringList parts = rest.split(QLatin1Char('/'));
    // Only the last two parts are shown: "job/sub/a.jpg" becomes "sub / a.jpg", and a path without
    // a slash is shown whole.
    const QString shown = parts.size() >= 2 ? parts[parts.size() - 2] + QStringLiteral(" / ") + parts.last() : parts.last();
    return Activity{.time = line.mid(11, 8), .text = QStringLiteral("ส่ง ") + shown};
}

} // namespace

QString stamp(const QDateTime& t)
{
    return QLocale::c().toString(t.toLocalTime(), kStampFormat);
}

QString line(const QString& path, const QDateTime& t)
{
    return stamp(t) + QLatin1Char(' ') + kInfo + tsvField(path) + kCopiedTail;
}

std::optional<Upload> parseUpload(QStringView line)
{
    if (line.size() <= 19 || !isUploadLine(line))
        return std::nullopt;
    const qsizetype a = line.indexOf(kInfo);
    // Searching for the tail from the end keeps a file name whole even if it contains that text
    // itself; the test below rules out a negative length.
    const qsizetype b = line.lastIndexOf(kCopiedTail);
    if (a < 0 || b < 0 || b < a + kInfo.size())
        return std::nullopt;
    const QStringView path = line.mid(a + kInfo.size(), b - a - kInfo.size());
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (path.isEmpty() || slash < 0)
        return std::nullopt;
    const QStringView folder = path.left(slash);
    QStringView name;
    // The last non-empty part wins: "job/sub/a.jpg" gives folder "job" and name "a.jpg", while
    // "job/" leaves the name empty and is rejected.
    for (QStringView part : path.mid(slash + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        name = part;
    if (folder.isEmpty() || name.isEmpty())
        return std::nullopt;
    return Upload{folder.toString(), name.toString(), line.left(19).toString()};
}

std::optional<QDateTime> stampDate(const QString& stamp)
{
    const QDateTime t = QLocale::c().toDateTime(stamp, kStampFormat);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QString> firstDay(const QStringList& lines)
{
    for (const QString& l : lines) {
        if (l.size() >= 10 && l[4] == QLatin1Char('/') && l[7] == QLatin1Char('/')
            && isDigit(l[0]) && isDigit(l[1]) && isDigit(l[2]) && isDigit(l[3])
            && isDigit(l[5]) && isDigit(l[6]) && isDigit(l[8]) && isDigit(l[9]))
            return l.left(10);
    }
    return std::nullopt;
}

void count(const QStringList& lines, const QString& day, LogSummary& s)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString& line = *it;
        if (!isUploadLine(line))
            continue;
        if (line.startsWith(day)) {
            ++s.today;
            if (const auto hour = hourOf(line); hour && *hour <= 23)
                ++s.hourly[*hour];
        }
        // Uploads of other days still enter the recent list and the folder map; only the counts
        // above are limited to the day.
        if (const auto up = parseUpload(line)) {
            if (s.recent.size() < kKeep)
                s.recent.append(*up);
            // The walk runs from newest to oldest, so the first stamp met for a folder is its
            // newest and must not be overwritten.
            if (!s.folders.contains(up->folder))
                s.folders.insert(up->folder, up->stamp);
        }
        if (s.acts.size() < kKeep && line.contains(kInfo))
            s.acts.append(activityOf(line));
    }
}

std::optional<LogSummary> read(const QString& dir, const QDateTime& now)
{
    const auto t = tailLines(dir + QStringLiteral("/sync.log"), maxBytes);
    if (!t)
        return std::nullopt;
    LogSummary s;
    s.day = QLocale::c().toString(now, QStringLiteral("yyyy/MM/dd"));
    count(t->lines, s.day, s);
    const std::optional<QString> first = firstDay(t->lines);
    // Earlier lines exist that were not read. They matter only when the first date seen is already
    // today; an older first date shows that the tail reaches back past the start of today.
    if (!t->fromStart) {
        s.partial = first == s.day;
        return s;
    }
    // Today's uploads may have begun in the rotated part.
    if (!first || first == s.day) {
        // The rotated log is counted second, so its older uploads only fill places still free in
        // the lists.
        if (const auto t1 = tailLines(dir + QStringLiteral("/sync.log.1"), maxBytes)) {
            count(t1->lines, s.day, s);
            s.partial = !t1->fromStart && firstDay(t1->lines) == s.day;
        }
    }
    return s;
}

} // namespace UploadLog

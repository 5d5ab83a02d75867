#include "ftp/FTPDayFigures.h"

#include "ftp/FTPLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

const QString kFileName = QStringLiteral("ftp-day.tsv");
const QByteArray kDay = "day";
const QByteArray kPhoto = "photo";
const QByteArray kDrop = "drop";
const QByteArray kUpload = "upload"; // the kind of a photo's line in the log
// The end of the log searched for its last upload line: far more than the
// lines a start writes before it reads the day back.
constexpr qint64 kTailBytes = 64 * 1024;

// Where the log ended, as a photo's record keeps it: the size TAB the line's checksum.
QByteArray endMark(const FTPDayFigures::LogEnd& end)
{
    return QByteArray::number(end.size) + '\t' + QByteArray::number(qChecksum(end.line), 16);
}

QByteArray photoRecord(std::optional<double> seconds, const FTPDayFigures::LogEnd& logEnd)
{
    const QByteArray time =
        seconds ? QString::number(*seconds, 'g', QLocale::FloatingPointShortest).toLatin1() : QByteArray("-");
    return kPhoto + '\t' + time + '\t' + endMark(logEnd) + '\n';
}

// The figures of the file's text when it is of `day`.
struct Kept {
    FTPDayFigures::Earlier figures;
    QByteArray logEnd; // the end mark of its last photo; empty without one
    // Its record lines when its last one was cut short (by a stop during
    // its write), without that one.
    std::optional<QByteArray> wholeRecords;
};

std::optional<Kept> parse(const QByteArray& text, const QString& day)
{
    const QByteArray header = kDay + '\t' + day.toLatin1() + '\n';
    if (!text.startsWith(header))
        return std::nullopt;
    Kept kept;
    kept.figures.day = day;
    const qsizetype end = text.lastIndexOf('\n') + 1;
    const QByteArray records = text.mid(header.size(), end - header.size());
    if (end < text.size())
        kept.wholeRecords = records;
    for (const QByteArray& line : records.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f == QList<QByteArray>{kDrop}) {
            ++kept.figures.drops;
            continue;
        }
        if (f.size() != 4 || f[0] != kPhoto)
            continue;
        bool timed = false;
        bool sized = false;
        bool summed = false;
        const double seconds = f[1].toDouble(&timed);
        f[2].toLongLong(&sized);
        f[3].toUShort(&summed, 16);
        if ((!timed && f[1] != "-") || !sized || !summed)
            continue; // not a record: one the disk cut short, with the next glued to it
        ++kept.figures.received;
        if (timed)
            kept.figures.seconds.append(seconds);
        kept.logEnd = f[2] + '\t' + f[3];
    }
    FTPDayFigures::keepLast(kept.figures.seconds);
    return kept;
}

// The last whole upload line near the end of the log at `path`, and where
// the log ended with it; none when there is none there.
std::optional<FTPDayFigures::LogEnd> lastUploadOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 from = std::max<qint64>(0, file.size() - kTailBytes);
    if (!file.seek(from))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    qsizetype end = bytes.lastIndexOf('\n') + 1; // a line cut short is no line
    while (end > 0) {
        const qsizetype start = end > 1 ? bytes.lastIndexOf('\n', end - 2) + 1 : 0;
        if (start == 0 && from > 0)
            break; // it may begin before what was read
        const QByteArray line = bytes.mid(start, end - start);
        if (line.split('\t').value(2) == kUpload)
            return FTPDayFigures::LogEnd{from + end, line};
        end = start;
    }
    return std::nullopt;
}

} // namespace

FTPDayFigures::FTPDayFigures(const QString& logPath, FileWriter& files)
    : m_path(QFileInfo(logPath).path() + QLatin1Char('/') + kFileName)
    , m_logPath(logPath)
    , m_files(&files)
    , m_written(std::make_shared<Written>())
{
}

void FTPDayFigures::keepLast(QList<double>& seconds)
{
    if (seconds.size() > averaged)
        seconds.remove(0, seconds.size() - averaged);
}

QString FTPDayFigures::dayOf(const QDateTime& time)
{
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
}

FTPDayFigures::Earlier FTPDayFigures::earlier(const QStringList& lines, const QDateTime& now)
{
    Earlier out;
    out.day = dayOf(now);
    const qsizetype stampLength = FTPLog::stamp(now).size();
    // A drop counts when its session had logged in. The log tells per
    // address the logins ("login") and the session ends (an "end" or "drop"
    // line "why=…"); a drop's event line follows its session's end line.
    QHash<QString, int> loggedIn;      // sessions of an address logged in and not yet ended
    QSet<QString> endedLoggedIn;       // addresses whose session ended last had logged in
    for (const QString& line : lines) {
        // "yyyy-MM-dd HH:mm:ss" TAB ip TAB kind TAB detail.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4 || f[0].size() != stampLength)
            continue;
        const QString& ip = f[1];
        const QString& kind = f[2];
        const bool today = f[0].startsWith(out.day);
        if (kind == QLatin1String("login")) {
            ++loggedIn[ip];
            continue;
        }
        if ((kind == QLatin1String("end") || kind == QLatin1String("drop")) && f[3].startsWith(QLatin1String("why="))) {
            const bool wasIn = loggedIn.value(ip) > 0;
            if (wasIn) {
                --loggedIn[ip];
                endedLoggedIn.insert(ip);
            } else {
                endedLoggedIn.remove(ip);
            }
            continue;
        }
        if (kind == QLatin1String("drop")) {
            if (endedLoggedIn.remove(ip) && today)
                out.drops += 1;
            continue;
        }
        if (kind != QLatin1String("upload") || !today)
            continue;
        out.received += 1;
        // The detail: name · KB · seconds " วิ" · speed …
        const QStringList parts = f[3].split(QStringLiteral(" · "));
        bool ok = false;
        const double seconds = parts.size() > 2 ? parts[2].section(QLatin1Char(' '), 0, 0).toDouble(&ok) : 0;
        if (ok)
            out.seconds.append(seconds);
    }
    keepLast(out.seconds);
    return out;
}

FTPDayFigures::Earlier FTPDayFigures::readBack(const QDateTime& now) const
{
    const QString day = dayOf(now);
    QFile file(m_path);
    std::optional<Kept> kept = parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), day);
    file.close();
    if (!kept) {
        // A day begun by an older version, or not begun yet: what the log still holds of it.
        const Earlier fromLog = earlier(FTPLog::lines(m_logPath), now);
        const LogEnd logEnd = lastUploadOf(m_logPath).value_or(LogEnd{});
        QByteArray records;
        for (qint64 i = fromLog.seconds.size(); i < fromLog.received; ++i)
            records += photoRecord(std::nullopt, logEnd);
        for (const double seconds : fromLog.seconds)
            records += photoRecord(seconds, logEnd);
        for (qint64 i = 0; i < fromLog.drops; ++i)
            records += kDrop + '\n';
        startAnew(day, records);
        return fromLog;
    }
    m_written->day = day;
    if (kept->wholeRecords)
        startAnew(day, *kept->wholeRecords); // the next record starts a line of its own
    // A stop after a photo's upload line and before its record leaves the
    // line the last upload line in the log (this start may have written
    // others since): counted here, and recorded now.
    const std::optional<LogEnd> logEnd = lastUploadOf(m_logPath);
    if (logEnd && endMark(*logEnd) != kept->logEnd) {
        const Earlier last = earlier(QString::fromUtf8(logEnd->line).split(QLatin1Char('\n'), Qt::SkipEmptyParts), now);
        if (last.received == 1) {
            Earlier& figures = kept->figures;
            figures.received += 1;
            figures.seconds += last.seconds;
            keepLast(figures.seconds);
            photo(day, last.seconds.isEmpty() ? std::nullopt : std::optional(last.seconds.first()), *logEnd);
        }
    }
    return kept->figures;
}

void FTPDayFigures::photo(const QString& day, std::optional<double> seconds, const LogEnd& logEnd) const
{
    add(day, photoRecord(seconds, logEnd));
}

void FTPDayFigures::drop(const QString& day) const
{
    add(day, kDrop + '\n');
}

void FTPDayFigures::add(const QString& day, const QByteArray& record) const
{
    if (m_written->day == day)
        m_files->append(m_path, record);
    else
        startAnew(day, record);
}

bool FTPDayFigures::startAnew(const QString& day, const QByteArray& records) const
{
    // Whole or not at all: a stop during the write leaves the old file.
    const QString fresh = m_path + QStringLiteral(".new");
    QDir().mkpath(QFileInfo(m_path).path());
    if (m_files->write(fresh, kDay + '\t' + day.toLatin1() + '\n' + records) != 0
        || m_files->rename(fresh, m_path) != 0) {
        m_files->remove(fresh);
        return false;
    }
    m_written->day = day;
    return true;
}

/*
 * Writes the FTP log as lines of tab-separated fields and reads them back. line() builds the bytes
 * on the calling thread and queues them to a single writer thread, which rotates the file when
 * needed, appends, and then runs the caller's callback. afterQueued() puts other work into the
 * same queue, and flush() waits until it is empty.
 */
#include "ftp/FTPLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>

namespace {

constexpr qint64 kRotateAbove = 1'000'000;

// One thread: lines reach the file in the order of the calls. The pool is
// destroyed at exit after the queued lines are written.
QThreadPool& writer()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("vorbel.ftp.log"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// The file's size once the line is in it; -1 when the line is lost.
qint64 append(FileWriter& files, const QString& path, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    // The size before the append decides: a file of 1,000,000 bytes still takes the line, one of
    // 1,000,001 is moved to ".1" first. The previous ".1" is removed for it, so older lines are
    // gone. If the move fails, the line goes into the big file and its size still counts.
    qint64 size = info.exists() ? info.size() : 0;
    if (size > kRotateAbove) {
        const QString old = path + QStringLiteral(".1");
        files.remove(old);
        if (files.rename(path, old) == 0)
            size = 0;
    }
    return files.append(path, line) == 0 ? size + line.size() : -1;
}

} // namespace

namespace FTPLog {

QString clean(QString text)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); };
    if (std::none_of(text.begin(), text.end(), isControl))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    // A tab or line break inside a field would split the line for its readers, so it becomes a
    // blank. Other control characters stay visible: 0x1B is written as "\x1B".
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out.append(QLatin1Char(' '));
        else if (isControl(c))
            out.append(QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0')));
        else
            out.append(c);
    }
    return out;
}

QString stamp(const QDateTime& now)
{
    // The fixed width and the order from year to second let stamps be compared as plain text, as
    // holds() does.
    return QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList lines(const QString& path)
{
    QStringList out;
    // The rotated file comes first, so the lines run from oldest to newest.
    for (const QString& name : {path + QStringLiteral(".1"), path}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            out += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return out;
}

bool holds(const QStringList& lines, const QString& since, const QStringList& fields)
{
    QString rest;
    for (const QString& f : fields)
        rest += QLatin1Char('\t') + clean(f);
    // The fields are cleaned as line() cleans them and must fill everything after the stamp. What
    // remains in front has to be as long as `since`, so a line with a further field before them
    // does not match.
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        const qsizetype stampLength = line.size() - rest.size();
        return line.endsWith(rest) && stampLength == since.size() && line.left(stampLength) >= since;
    });
}

void line(const QString& path, const QStringList& fields, const QDateTime& now, FileWriter& files, Written written)
{
    QStringList parts{stamp(now)};
    for (const QString& f : fields)
        parts.append(clean(f));
    const QByteArray bytes = (parts.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
    // `files` is captured by reference and must outlive the queued job. A lost line gives -1, and
    // `written` is then not called.
    writer().start([&files, path, bytes, written = std::move(written)] {
        const qint64 size = append(files, path, bytes);
        if (size >= 0 && written)
            written(size, bytes);
    });
}

void afterQueued(std::function<void()> job)
{
    writer().start(std::move(job));
}

void flush()
{
    // Must not be called from a job on the writer, which would wait for itself.
    writer().waitForDone();
}

} // namespace FTPLog

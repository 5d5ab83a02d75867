/*
 * Reads and writes small text files of tab-separated records. append() adds one record to a
 * growing file, while writeAtomic() swaps in a whole new text; readText() and records() bring the
 * text back as rows, and decimal() and iso() deal with single fields. Failures come back as false
 * or an empty optional, except from ensureDirs(), which reports nothing.
 */
#include "web/UploaderFiles.h"

#include "platform/PosixFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace UploaderFiles {

std::optional<QString> readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

QList<QStringList> records(const QString& text)
{
    QList<QStringList> out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.append(line.split(QLatin1Char('\t')));
    return out;
}

bool append(const QString& path, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = PosixFileWriter::writeAll(fd, bytes.constData(), bytes.size()) == 0;
    // The close stands in its own statement so that it also runs after a failed write; inside the
    // `&&` it would be skipped and the descriptor leaked.
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

bool writeAtomic(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSaveFile remembers a failed write and makes commit() return false, so the result is not
    // checked here.
    f.write(text.toUtf8());
    return f.commit();
}

void ensureDirs(const QString& dir)
{
    // The state folder itself comes first; otherwise mkpath() for a sub-folder would create it
    // without the owner-only mode.
    for (const QString& sub : {QString(), QStringLiteral("/.state"), QStringLiteral("/ledger"),
                               QStringLiteral("/removed"), QStringLiteral("/thumbcache")}) {
        const QString path = dir + sub;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        if (QDir().mkpath(path))
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

std::optional<qint64> decimal(const QString& text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return std::nullopt;
    // toLongLong() alone would also take a leading "+" or blanks around the number; after this
    // check it only has to catch overflow.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

QString iso(const QDateTime& t)
{
    QDateTime utc = t.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

} // namespace UploaderFiles

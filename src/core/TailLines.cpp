/*
 * Reads only the end of a file and turns it into whole lines.
 */
#include "core/TailLines.h"

#include <QFile>

std::optional<FileTail> tailLines(const QString& path, quint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < 0)
        return std::nullopt;
    const quint64 usize = static_cast<quint64>(size);
    // For 1000 bytes and a limit of 300, reading starts at byte 700.
    if (!file.seek(usize < maxBytes ? 0 : static_cast<qint64>(usize - maxBytes)))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (maxBytes < usize) {
        // Cutting before decoding also removes a split UTF-8 character; with no line feed, nothing
        // is kept.
        const qsizetype feed = data.indexOf('\n');
        data = feed < 0 ? QByteArray() : data.mid(feed + 1);
    }
    FileTail tail;
    tail.fromStart = maxBytes >= usize;
    tail.lines = QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return tail;
}

/*
 * Writes a small record file for a move about to happen, deletes it afterwards, and sorts the
 * records found in given folders by whether their file moved. A caller runs note() before the move
 * and remove() once the move failed or its upload line is written; moved() picks up what was left
 * between the two. All three share m_open, guarded by m_mutex, which marks the records already in
 * this run's hands; disk work is done outside the lock.
 */
#include "ftp/FTPMoveRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTempSuffix = QStringLiteral(".tmp");

QString tempOf(const QString& record)
{
    return record.chopped(FTPMoveRecords::suffix.size()) + kTempSuffix;
}

} // namespace

const QString FTPMoveRecords::suffix = QStringLiteral(".moving");

FTPMoveRecords::FTPMoveRecords(FileWriter& files)
    : m_files(files)
{
}

QString FTPMoveRecords::pathOf(const QString& temp)
{
    return (temp.endsWith(kTempSuffix) ? temp.chopped(kTempSuffix.size()) : temp) + suffix;
}

bool FTPMoveRecords::note(const QString& temp, const Record& r)
{
    // Seventeen significant digits let parse() read back the same double. The path goes last
    // because parse() joins everything from the seventh field on, so a path may hold tabs.
    const QString line = QStringList{rawValue(r.route), r.name, QString::number(r.bytes), r.ip,
                                     QString::number(r.seconds, 'g', 17), r.stamp, r.path}
                             .join(QLatin1Char('\t'))
        + QLatin1Char('\n');
    {
        // Marked before the file exists, so that a moved() running meanwhile skips the
        // half-written record instead of deleting it.
        std::lock_guard lock(m_mutex);
        m_open.insert(temp);
    }
    if (m_files.write(pathOf(temp), line.toUtf8()) == 0)
        return true;
    remove(temp);
    return false;
}

void FTPMoveRecords::remove(const QString& temp)
{
    // The file goes before the mark: in the other order moved() could meet the file unmarked and
    // report it as a leftover.
    m_files.remove(pathOf(temp));
    std::lock_guard lock(m_mutex);
    m_open.remove(temp);
}

QList<FTPMoveRecords::Moved> FTPMoveRecords::moved(const QStringList& dirs)
{
    QList<Moved> out;
    for (const QString& dir : dirs) {
        const QStringList names =
            QDir(dir).entryList({QStringLiteral(".ftp-*") + suffix}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            const QString path = dir + QLatin1Char('/') + name;
            const QString temp = tempOf(path);
            {
                std::lock_guard lock(m_mutex);
                if (m_open.contains(temp))
                    continue;
            }
            QFile file(path);
            const std::optional<Record> record =
                file.open(QIODevice::ReadOnly) ? parse(file.read(64 * 1024)) : std::nullopt;
            // A file at the path proves the move. Neither file left means it moved and was then
            // taken away, kept with inPlace false; only the temporary one left means it never
            // moved.
            const bool inPlace = record && QFileInfo::exists(record->path);
            if (!record || (!inPlace && QFileInfo::exists(temp))) {
                m_files.remove(path);
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_open.insert(temp);
            out.append({temp, *record, inPlace});
        }
    }
    return out;
}

std::optional<FTPMoveRecords::Record> FTPMoveRecords::parse(const QByteArray& text)
{
    if (!text.endsWith('\n'))
        return std::nullopt;
    const QStringList f = QString::fromUtf8(text.chopped(1)).split(QLatin1Char('\t'));
    if (f.size() < 7)
        return std::nullopt;
    Record r;
    bool bytesOk = false;
    bool secondsOk = false;
    const auto route = parseFTPRoute(f[0]);
    r.name = f[1];
    r.bytes = f[2].toLongLong(&bytesOk);
    r.ip = f[3];
    r.seconds = f[4].toDouble(&secondsOk);
    r.stamp = f[5];
    r.path = f.mid(6).join(QLatin1Char('\t'));
    if (!route || !bytesOk || !secondsOk || r.name.isEmpty() || r.path.isEmpty())
        return std::nullopt;
    r.route = *route;
    return r;
}

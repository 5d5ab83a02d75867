#include "ftp/FTPReceivedLedger.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QString entry(const QString& name, const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex()) + QLatin1Char('\t') + name;
}

} // namespace

const QString FTPReceivedLedger::fileName = QStringLiteral(".received");

QByteArray FTPReceivedLedger::digest(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

bool FTPReceivedLedger::has(const QString& dir, const QString& name, const QByteArray& digest)
{
    std::lock_guard lock(m_mutex);
    return !digest.isEmpty() && entries(dir).contains(entry(name, digest));
}

void FTPReceivedLedger::add(const QString& dir, const QString& name, const QByteArray& digest)
{
    if (digest.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    const QString line = entry(name, digest);
    QSet<QString>& known = entries(dir);
    if (known.contains(line))
        return;
    known.insert(line);
    QFile f(dir + QLatin1Char('/') + fileName);
    if (f.open(QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

QSet<QString>& FTPReceivedLedger::entries(const QString& dir)
{
    const auto it = m_dirs.find(dir);
    if (it != m_dirs.end())
        return *it;
    QSet<QString>& known = m_dirs[dir];
    QFile f(dir + QLatin1Char('/') + fileName);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                known.insert(QString::fromUtf8(line));
    return known;
}

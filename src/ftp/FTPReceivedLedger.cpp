#include "ftp/FTPReceivedLedger.h"

#include "ftp/FTPInboxPlan.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString photoKey(const QString& hexDigest, const QString& name)
{
    return hexDigest + QLatin1Char('\t') + name;
}

bool isHexDigest(const QString& text)
{
    return text.size() == 64
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

} // namespace

const QString FTPReceivedLedger::fileName = QStringLiteral(".received");

FTPReceivedLedger::FTPReceivedLedger(FileWriter& files)
    : m_files(files)
{
}

FTPReceivedLedger::Claim FTPReceivedLedger::claim(const QString& dir, const QString& name, const QByteArray& digest,
                                                  const QString& outputName)
{
    std::lock_guard lock(m_mutex);
    Folder& f = folder(dir);
    const QString photo = digest.isEmpty() ? QString() : photoKey(QString::fromLatin1(digest.toHex()), name);
    const auto noted = photo.isEmpty() ? f.outputOf.cend() : f.outputOf.constFind(photo);
    if (noted != f.outputOf.cend() && f.photoOf.value(*noted) == photo) {
        const QString output = dir + QLatin1Char('/') + *noted;
        if (f.promised.contains(*noted) || QFileInfo::exists(output))
            return {output, true};
        f.promised.insert(*noted);
        return {output, false};
    }
    const QString output = FTPInboxPlan::uniquePath(dir, outputName, [&f](const QString& path) {
        return f.promised.contains(QFileInfo(path).fileName()) || QFileInfo::exists(path);
    });
    const QString taken = QFileInfo(output).fileName();
    f.promised.insert(taken);
    if (!photo.isEmpty())
        note(f, dir, photo, taken);
    return {output, false};
}

void FTPReceivedLedger::settle(const QString& output)
{
    const QFileInfo info(output);
    std::lock_guard lock(m_mutex);
    folder(info.path()).promised.remove(info.fileName());
}

// A full line each time; after a write that may have stopped half-way (a
// full disk), the next line starts on a line of its own.
void FTPReceivedLedger::note(Folder& f, const QString& dir, const QString& photo, const QString& output)
{
    f.outputOf.insert(photo, output);
    f.photoOf.insert(output, photo);
    const QByteArray line = (f.brokenTail ? "\n" : "") + (photo + QLatin1Char('\t') + output).toUtf8() + '\n';
    f.brokenTail = m_files.append(dir + QLatin1Char('/') + fileName, line) != 0;
}

FTPReceivedLedger::Folder& FTPReceivedLedger::folder(const QString& dir)
{
    const auto it = m_dirs.find(dir);
    if (it != m_dirs.end())
        return *it;
    Folder& f = m_dirs[dir];
    QFile file(dir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    const QByteArray text = file.readAll();
    f.brokenTail = !text.isEmpty() && !text.endsWith('\n');
    for (const QByteArray& line : text.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() < 2 || fields.size() > 3 || !isHexDigest(fields[0]) || fields[1].isEmpty())
            continue;
        // An output is a plain file name of the folder, never a path.
        if (fields.size() == 3 && FTPInboxPlan::safeName(fields[2]) != fields[2])
            continue;
        const QString photo = photoKey(fields[0], fields[1]);
        const QString output =
            fields.size() == 3 ? fields[2] : FTPInboxPlan::stem(fields[1]) + QStringLiteral(".jpg");
        f.outputOf.insert(photo, output);
        f.photoOf.insert(output, photo);
    }
    return f;
}

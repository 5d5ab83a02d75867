/*
 * Remembers for each folder which photo, known by digest and name, went to which output and who
 * sent it last, in a tab-separated text file inside that folder. claim() finds or picks an output
 * and promises its name; settle() ends the promise. Both claim() and noteSender() go through
 * current(), which reads the file again when its stamp differs from the remembered one, and append
 * through note(). The mutex covers the folder map and everything in it.
 */
#include "ftp/FTPReceivedLedger.h"

#include "ftp/FTPInboxPlan.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The first field of a sender's line.
const QString kSenderMark = QStringLiteral("sender");

QString photoKey(const QString& hexDigest, const QString& name)
{
    return hexDigest + QLatin1Char('\t') + name;
}

// The line that notes `sender` for `photo`.
QByteArray senderLine(const QString& photo, const FTPReceivedLedger::Sender& sender)
{
    // Seventeen significant digits let a double read back as exactly the same value; a dash stands
    // for no seconds.
    const QString seconds = sender.seconds ? QString::number(*sender.seconds, 'g', 17) : QStringLiteral("-");
    // Six strings make seven fields, because the photo key already holds a tab between digest and
    // name. take() counts on seven.
    return QStringList{kSenderMark, photo, sender.ip, seconds, sender.local ? QStringLiteral("1") : QStringLiteral("0"),
                       sender.stamp}
               .join(QLatin1Char('\t'))
               .toUtf8()
        + '\n';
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
                                                  const QString& outputName, const std::optional<Sender>& sender)
{
    std::lock_guard lock(m_mutex);
    Folder& f = current(dir);
    const QString photo = digest.isEmpty() ? QString() : photoKey(QString::fromLatin1(digest.toHex()), name);
    const auto noted = photo.isEmpty() ? f.outputOf.cend() : f.outputOf.constFind(photo);
    // Both maps must agree. If photo A had x.jpg, the file was removed and B then got that name, A
    // still points to x.jpg but x.jpg points to B, so A counts as new.
    const bool known = noted != f.outputOf.cend() && f.photoOf.value(*noted) == photo;
    const auto senderNoted = f.senderOf.constFind(photo);
    std::optional<Sender> last =
        senderNoted == f.senderOf.cend() ? std::nullopt : std::optional<Sender>(*senderNoted);
    QString output;
    if (known) {
        output = dir + QLatin1Char('/') + *noted;
        // A promised output counts as present although its file may not exist yet. The sender
        // returned is the one noted earlier; the caller's is not recorded on this path.
        if (f.promised.contains(*noted) || QFileInfo::exists(output))
            return {output, true, last};
    } else {
        // Promised names count as taken too, or two claims made before either file is written
        // could get the same output.
        output = FTPInboxPlan::uniquePath(dir, outputName, [&f](const QString& path) {
            return f.promised.contains(QFileInfo(path).fileName()) || QFileInfo::exists(path);
        });
    }
    const QString taken = QFileInfo(output).fileName();
    f.promised.insert(taken);
    // Without a digest the photo cannot be recognised again, so only the promise is kept and
    // nothing is written.
    if (photo.isEmpty())
        return {output, false, sender};
    QByteArray lines;
    // A known photo whose file has gone gets its old name back, and its output line is already
    // noted.
    if (!known) {
        f.outputOf.insert(photo, taken);
        f.photoOf.insert(taken, photo);
        lines += (photo + QLatin1Char('\t') + taken).toUtf8() + '\n';
    }
    if (sender) {
        f.senderOf.insert(photo, *sender);
        last = sender;
        lines += senderLine(photo, *sender);
    }
    if (!lines.isEmpty())
        note(f, dir, lines);
    return {output, false, last};
}

void FTPReceivedLedger::noteSender(const QString& dir, const QString& name, const QByteArray& digest,
                                   const Sender& sender)
{
    std::lock_guard lock(m_mutex);
    Folder& f = current(dir);
    const QString photo = photoKey(QString::fromLatin1(digest.toHex()), name);
    f.senderOf.insert(photo, sender);
    note(f, dir, senderLine(photo, sender));
}

void FTPReceivedLedger::settle(const QString& output)
{
    const QFileInfo info(output);
    std::lock_guard lock(m_mutex);
    // find() adds no entry, so settling an output of a folder that was never claimed from does
    // nothing.
    const auto it = m_dirs.find(info.path());
    if (it != m_dirs.end())
        it->promised.remove(info.fileName());
}

// Full lines each time, the ones a full disk kept out first; after a write
// that may have stopped half-way, the next line starts on a line of its own.
void FTPReceivedLedger::note(Folder& f, const QString& dir, const QByteArray& lines)
{
    f.unwritten += lines;
    const QByteArray text = (f.brokenTail ? "\n" : "") + f.unwritten;
    if (m_files.append(dir + QLatin1Char('/') + fileName, text) != 0) {
        f.stamp.reset(); // part of the lines may be in it: read again before the next claim
        return;
    }
    f.unwritten.clear();
    f.brokenTail = false;
    // Counting our own bytes keeps the stamp equal to the file: 300 bytes plus an append of 90 is
    // expected as 390. Any other size means someone else wrote, and leads to a new read.
    if (f.stamp && f.stamp->exists)
        f.stamp->size += text.size();
    else
        f.stamp.reset(); // the file is new
}

FTPReceivedLedger::Stamp FTPReceivedLedger::stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, qint64(st.st_size)};
}

FTPReceivedLedger::Folder& FTPReceivedLedger::current(const QString& dir)
{
    Folder& f = m_dirs[dir];
    const QString path = dir + QLatin1Char('/') + fileName;
    // An unset stamp differs from every stamp, even that of a missing file, so it forces a read.
    if (f.stamp != stampOf(path))
        read(f, path);
    return f;
}

// Whatever the folder's file held before is forgotten; the promises stay.
void FTPReceivedLedger::read(Folder& f, const QString& path)
{
    f.outputOf.clear();
    f.photoOf.clear();
    f.senderOf.clear();
    f.stamp = Stamp{};
    QFile file(path);
    QByteArray text;
    struct stat st {};
    // Asking the open handle gives the identity of the file actually read, even if the path is
    // replaced meanwhile.
    if (file.open(QIODevice::ReadOnly) && ::fstat(file.handle(), &st) == 0) {
        text = file.readAll();
        // The size is what was read, so bytes appended just afterwards show up as a difference
        // next time.
        f.stamp = Stamp{true, st.st_dev, st.st_ino, text.size()};
    }
    f.brokenTail = !text.isEmpty() && !text.endsWith('\n');
    take(f, text);
    // Lines not yet on disk come last and win over the file's. One that did get written is taken
    // twice, with the same result.
    take(f, f.unwritten);
}

void FTPReceivedLedger::take(Folder& f, const QByteArray& lines)
{
    for (const QByteArray& line : lines.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() == 7 && fields[0] == kSenderMark && isHexDigest(fields[1]) && !fields[2].isEmpty()) {
            // A dash is a valid absence of seconds; anything else must parse as a number, or the
            // whole line is skipped.
            bool ok = fields[4] == u"-";
            const std::optional<double> seconds = ok ? std::nullopt : std::optional(fields[4].toDouble(&ok));
            if (ok)
                f.senderOf.insert(photoKey(fields[1], fields[2]), {fields[3], seconds, fields[5] == u"1", fields[6]});
            continue;
        }
        if (fields.size() < 2 || fields.size() > 3 || !isHexDigest(fields[0]) || fields[1].isEmpty())
            continue;
        // An output is a plain file name of the folder, never a path.
        if (fields.size() == 3 && FTPInboxPlan::safeName(fields[2]) != fields[2])
            continue;
        const QString photo = photoKey(fields[0], fields[1]);
        // A line of two fields names no output, so the name is derived from the photo's; claim()
        // itself writes three.
        const QString output =
            fields.size() == 3 ? fields[2] : FTPInboxPlan::stem(fields[1]) + QStringLiteral(".jpg");
        // A later line for the same photo or output replaces the earlier one, so the file can grow
        // by appending alone.
        f.outputOf.insert(photo, output);
        f.photoOf.insert(output, photo);
    }
}

/*
 * Turns names sent by cameras and job names into names fit for the disk, and compares received
 * files with stored ones. ownName() does the cleaning that safeName() and namedByContent() share,
 * so they agree on which names are unusable. uniquePath() numbers names that are taken, and
 * namesakesOfSize() walks the same numbering to find earlier copies, which sameBytes() can then
 * compare in full.
 */
#include "ftp/FTPInboxPlan.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Goes by whole code points: a character outside the basic plane is two QChars, and neither
    // half alone would show its category.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Other_Control || cat == QChar::Other_Format)
            continue;
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

// The last path component of a camera's name made harmless; "" when that
// leaves nothing, or a hidden file's name.
QString ownName(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? QString() : pieces.last();
    const QString safe = withoutControls(last).trimmed();
    // Tested after the cleaning, so a dot that stood behind a blank or a control character counts
    // too. "DCIM\100\A.JPG" gives "A.JPG".
    return safe.startsWith(QLatin1Char('.')) ? QString() : safe;
}

qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very start is no extension dot: ".jpg" is all stem.
    return dot > 0 ? dot : -1;
}

} // namespace

namespace FTPInboxPlan {

QString safeName(const QString& name, qint64 nowSecs)
{
    const QString own = ownName(name);
    return own.isEmpty() ? QStringLiteral("IMG_") + QString::number(nowSecs) + QStringLiteral(".jpg") : own;
}

bool namedByContent(const QString& name)
{
    return ownName(name).isEmpty();
}

QString contentName(const QByteArray& digest)
{
    // 16 hexadecimal digits are the first 8 bytes of the digest.
    return QStringLiteral("IMG_") + QString::fromLatin1(digest.toHex().left(16)) + QStringLiteral(".jpg");
}

QString jobFolder(const QString& job)
{
    QString text = withoutControls(job);
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        text.replace(c, QLatin1Char('-'));
    text = text.trimmed();
    // By now "A/B" has become "A-B", so no separator is left; "." and ".." must still go, as they
    // would name the parent folder itself or the one above it.
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..")
        || text.startsWith(QLatin1Char('_')) || text.startsWith(QLatin1Char('.'))
        || text.compare(QLatin1String("thumbs"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("FTP");
    return text;
}

QString extension(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString stem(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString uniquePath(const QString& dir, const QString& name, const std::function<bool(const QString&)>& exists)
{
    QString path = dir + QLatin1Char('/') + name;
    if (!exists(path))
        return path;
    const qsizetype dot = extensionDot(name);
    const QString base = stem(name);
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    // With "a.jpg" and "a-2.jpg" taken this gives "a-3.jpg". The path is only tested, not
    // reserved, so another writer could take it before the caller does. It ends only when `exists`
    // returns false.
    for (qint64 n = 2;; ++n) {
        path = dir + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(n)
            + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        if (!exists(path))
            return path;
    }
}

bool isImage(const QString& name)
{
    static const QStringList kExt{"jpg", "jpeg", "heic", "heif", "hif", "png"};
    return kExt.contains(extension(name));
}

bool isRaw(const QString& name)
{
    static const QStringList kExt{"nef", "nrw", "dng", "raf", "cr3", "arw"};
    return kExt.contains(extension(name));
}

bool isJPEG(const QString& name)
{
    const QString ext = extension(name);
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

bool looksCompleteJPEG(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size < 5)
        return false;
    const QByteArray head = f.read(2);
    if (head != QByteArray("\xFF\xD8", 2))
        return false;
    const qint64 tail = qMin<qint64>(size, 4096);
    // Reads the last 4,096 bytes, or the whole of a smaller file. The end marker may stand
    // anywhere in them, so bytes a camera adds behind it do no harm as long as they are few.
    if (!f.seek(size - tail))
        return false;
    const QByteArray end = f.read(tail);
    return end.size() == tail && end.contains(QByteArray("\xFF\xD9", 2));
}

QStringList namesakesOfSize(const QString& dir, const QString& name, qint64 bytes)
{
    QStringList out;
    // The walk is run for its calls to the test, and the free path it returns is ignored. It stops
    // at the first gap: with "a.jpg" and "a-3.jpg" but no "a-2.jpg", only "a.jpg" is looked at. A
    // folder of that name keeps the walk going but is not collected.
    uniquePath(dir, name, [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists())
            return false;
        if (info.isFile() && info.size() == bytes)
            out.append(path);
        return true;
    });
    return out;
}

bool sameBytes(const QString& a, const QString& b)
{
    constexpr qint64 kChunk = 1 << 20;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        // An empty read before the end is a read error; without this test two failing files would
        // compare equal here and the loop might not end.
        if (ca.isEmpty() || ca != fb.read(kChunk))
            return false;
    }
    // Catches a second file that has grown since the sizes were compared.
    return fb.atEnd();
}

} // namespace FTPInboxPlan

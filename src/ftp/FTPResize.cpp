#include "ftp/FTPResize.h"

#include "ftp/PhotoExif.h"
#include "ftp/PhotoImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

struct Source {
    QImage image; // at most kFullEdge on its long side, upright
    PhotoExif exif;
};

// Decodes at reduced scale where the format allows it (JPEG), never the
// whole image first and never more than the full-size output needs.
std::optional<Source> load(const QString& src)
{
    auto loaded = PhotoImage::loadUpright(src, FTPResize::kFullEdge);
    if (!loaded)
        return std::nullopt;
    const PhotoExif exif = loaded->heif ? PhotoExif::fromTiff(loaded->exif) : PhotoExif::fromFile(src);
    return Source{loaded->image, exif};
}

using FTPResize::Made;

// A failed write: for lack of room on the disk (Qt's resource error stands
// for ENOSPC), or for another reason.
Made writeFailure(const QFile& file)
{
    return file.error() == QFileDevice::ResourceError ? Made::noSpace : Made::unwritten;
}

// Encodes, tags and writes beside the target, then renames into place.
Made write(const QImage& image, int quality, const PhotoExif& exif, const QString& dst)
{
    std::optional<QByteArray> encoded = PhotoImage::jpeg(image, quality);
    if (!encoded || !exif.applyTo(*encoded))
        return Made::unwritten;
    const QByteArray& jpeg = *encoded;
    const QString tmp = dst + QStringLiteral(".tmp");
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return writeFailure(out);
    const bool written = out.write(jpeg) == jpeg.size() && out.flush();
    const Made failure = writeFailure(out);
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        QFile::remove(tmp);
        return written ? writeFailure(out) : failure;
    }
    if (QFile::exists(dst) && !QFile::remove(dst)) {
        QFile::remove(tmp);
        return Made::unwritten;
    }
    if (!QFile::rename(tmp, dst)) {
        QFile::remove(tmp);
        return Made::unwritten;
    }
    return Made::ok;
}

} // namespace

namespace FTPResize {

Made make(const QString& src, const QString& dstFull, const QString& dstThumb)
{
    const auto source = load(src);
    if (!source)
        return Made::undecodable;
    QDir().mkpath(QFileInfo(dstThumb).absolutePath());
    if (const Made full = write(source->image, kFullQuality, source->exif, dstFull); full != Made::ok)
        return full;
    const QSize thumbSize = PhotoImage::fitted(source->image.size(), kThumbEdge);
    const QImage thumb = thumbSize == source->image.size()
        ? source->image
        : source->image.scaled(thumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Made made = write(thumb, kThumbQuality, source->exif, dstThumb);
    if (made != Made::ok)
        QFile::remove(dstFull);
    return made;
}

} // namespace FTPResize

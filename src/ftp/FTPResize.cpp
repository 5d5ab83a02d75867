#include "ftp/FTPResize.h"

#include "ftp/PhotoExif.h"
#include "ftp/PhotoImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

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

// Encodes, tags and writes beside the target, then renames into place.
bool write(const QImage& image, int quality, const PhotoExif& exif, const QString& dst)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image) || !exif.applyTo(jpeg))
        return false;
    const QString tmp = dst + QStringLiteral(".tmp");
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = out.write(jpeg) == jpeg.size();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        QFile::remove(tmp);
        return false;
    }
    if (QFile::exists(dst) && !QFile::remove(dst)) {
        QFile::remove(tmp);
        return false;
    }
    if (!QFile::rename(tmp, dst)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace

namespace FTPResize {

bool make(const QString& src, const QString& dstFull, const QString& dstThumb)
{
    const auto source = load(src);
    if (!source)
        return false;
    QDir().mkpath(QFileInfo(dstThumb).absolutePath());
    if (!write(source->image, kFullQuality, source->exif, dstFull))
        return false;
    const QSize thumbSize = PhotoImage::fitted(source->image.size(), kThumbEdge);
    const QImage thumb = thumbSize == source->image.size()
        ? source->image
        : source->image.scaled(thumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!write(thumb, kThumbQuality, source->exif, dstThumb)) {
        QFile::remove(dstFull);
        return false;
    }
    return true;
}

} // namespace FTPResize

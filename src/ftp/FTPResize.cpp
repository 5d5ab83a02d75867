#include "ftp/FTPResize.h"

#include "ftp/HeifImage.h"
#include "ftp/PhotoExif.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {

struct Source {
    QImage image; // at most kFullEdge on its long side, upright
    PhotoExif exif;
};

QSize fitted(QSize size, int edge)
{
    const int longest = qMax(size.width(), size.height());
    if (longest <= edge || longest <= 0)
        return size;
    const double f = double(edge) / longest;
    return QSize(qMax(1, qRound(size.width() * f)), qMax(1, qRound(size.height() * f)));
}

// Decodes at reduced scale where the format allows it (JPEG), never the
// whole image first and never more than the full-size output needs.
std::optional<Source> load(const QString& src)
{
    if (HeifImage::isHeif(src)) {
        auto decoded = HeifImage::decode(src);
        if (!decoded)
            return std::nullopt;
        QImage image = decoded->image;
        const QSize target = fitted(image.size(), FTPResize::kFullEdge);
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Source{image, PhotoExif::fromTiff(decoded->exif)};
    }
    QImageReader reader(src);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    reader.setScaledSize(fitted(size, FTPResize::kFullEdge));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Source{image, PhotoExif::fromFile(src)};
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
    const QSize thumbSize = fitted(source->image.size(), kThumbEdge);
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

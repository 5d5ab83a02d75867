#include "ftp/FTPResize.h"

#include "ftp/PhotoExif.h"
#include "ftp/PhotoImage.h"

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

Made failure(int error)
{
    return FileWriter::isNoSpace(error) ? Made::noSpace : Made::unwritten;
}

// The photo encoded as a tagged JPEG; empty when the encoder failed.
QByteArray encoded(const QImage& image, int quality, const PhotoExif& exif)
{
    std::optional<QByteArray> jpeg = PhotoImage::jpeg(image, quality);
    if (!jpeg || !exif.applyTo(*jpeg))
        return {};
    return *jpeg;
}

// Writes `jpeg` beside `dst` under a hidden temporary name, then renames it
// into place (replacing an older file of that name).
Made put(FileWriter& files, const QByteArray& jpeg, const QString& dst)
{
    const QFileInfo target(dst);
    const QString tmp = target.path() + QStringLiteral("/.ftp-out-") + target.fileName() + QStringLiteral(".tmp");
    int error = files.write(tmp, jpeg);
    if (error == 0)
        error = files.rename(tmp, dst);
    if (error == 0)
        return Made::ok;
    files.remove(tmp);
    return failure(error);
}

} // namespace

namespace FTPResize {

Made make(const QString& src, const QString& dstFull, const QString& dstThumb, FileWriter& files)
{
    const auto source = load(src);
    if (!source)
        return Made::undecodable;
    const QSize thumbSize = PhotoImage::fitted(source->image.size(), kThumbEdge);
    const QImage thumbImage = thumbSize == source->image.size()
        ? source->image
        : source->image.scaled(thumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray thumb = encoded(thumbImage, kThumbQuality, source->exif);
    const QByteArray full = encoded(source->image, kFullQuality, source->exif);
    if (thumb.isEmpty() || full.isEmpty())
        return Made::unwritten;
    if (const int error = files.makeDir(QFileInfo(dstThumb).path()); error != 0)
        return failure(error);
    if (const Made made = put(files, thumb, dstThumb); made != Made::ok)
        return made;
    const Made made = put(files, full, dstFull);
    if (made != Made::ok)
        files.remove(dstThumb);
    return made;
}

} // namespace FTPResize

/*
 * Loads photos at reduced size and encodes images as JPEG in memory. loadUpright reads the
 * declared size, refuses photos with too many pixels, reserves memory in a shared budget and only
 * then decodes, through libheif or QImageReader according to the file's content.
 */
#include "ftp/PhotoImage.h"

#include "ftp/DecodeBudget.h"
#include "ftp/HeifImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace PhotoImage {

QSize fitted(QSize size, int edge)
{
    const int longest = qMax(size.width(), size.height());
    if (longest <= edge || longest <= 0)
        return size;
    // 6000 x 4000 with an edge of 1500 gives a factor of 0.25 and 1500 x 1000. For 5000 x 1 and an
    // edge of 100 the height would round to 0, so it is raised to 1.
    const double f = double(edge) / longest;
    return QSize(qMax(1, qRound(size.width() * f)), qMax(1, qRound(size.height() * f)));
}

namespace {

// Peak memory of one decode, per pixel of the photo: HEIF is decoded whole
// and copied once; a JPEG decoded at reduced scale can still hold the whole
// image's coefficients (progressive files).
constexpr qint64 kHeifBytesPerPixel = 8;
constexpr qint64 kOtherBytesPerPixel = 4;

QImageReader* configured(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return &reader;
}

} // namespace

std::optional<QSize> declaredSize(const QString& path)
{
    if (HeifImage::isHeif(path))
        return HeifImage::size(path);
    QImageReader reader(path);
    const QSize size = configured(reader)->size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

std::optional<Loaded> loadUpright(const QString& path, int maxEdge)
{
    const std::optional<QSize> size = declaredSize(path);
    if (!size || size->isEmpty())
        return std::nullopt;
    // Widened before multiplying, as 70,000 x 70,000 would overflow an int.
    const qint64 pixels = qint64(size->width()) * size->height();
    if (pixels > kMaxPixels)
        return std::nullopt;
    const bool heif = HeifImage::isHeif(path);
    // For 6000 x 4000 this asks for 192,000,000 as HEIF and 96,000,000 otherwise. It is held until
    // the function returns, so it covers the scaling too.
    const QSemaphoreReleaser held =
        DecodeBudget::shared().hold(pixels * (heif ? kHeifBytesPerPixel : kOtherBytesPerPixel));
    if (heif) {
        auto decoded = HeifImage::decode(path);
        if (!decoded)
            return std::nullopt;
        QImage image = decoded->image;
        const QSize target = fitted(image.size(), maxEdge);
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Loaded{image, true, decoded->exif};
    }
    QImageReader reader(path);
    // Qt scales before it applies the orientation; the limit still holds after a quarter turn
    // because fitted bounds the longer side, whichever it is.
    configured(reader)->setScaledSize(fitted(*size, maxEdge));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Loaded{image, false, {}};
}

std::optional<QByteArray> jpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace PhotoImage

/*
 * Makes test photos in memory and reads back what ended up in files. One drawn picture feeds the
 * JPEG, PNG and HEIC makers; the metadata functions take finished JPEG bytes and return changed
 * ones, so their calls can be chained. Qt encodes JPEG and PNG, libheif encodes HEIC, and Exiv2
 * handles the tags.
 */
#include "ImageFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

#include <libheif/heif.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace fixtures {

namespace {

// The red block covers a quarter of each side, 1000 x 750 in a 4000 x 3000 picture, so a turned or
// mirrored copy can be told from the original.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 0, size.width() / 4, size.height() / 4), Qt::red); // marks the top-left corner
    return image;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

} // namespace

QByteArray jpeg(QSize size, int quality)
{
    return encode(picture(size), "jpeg", quality);
}

QByteArray png(QSize size)
{
    // PNG is lossless, so the quality of 0 affects only the size of the output, not its pixels.
    return encode(picture(size), "png", 0);
}

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The JPEG bytes with their metadata changed by `edit`.
QByteArray editMetadata(const QByteArray& jpegBytes, const std::function<void(Exiv2::Image&)>& edit)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpegBytes.constData()),
                                           long(jpegBytes.size()));
    // Writing replaces the metadata in the image with the set held in memory, so the existing tags
    // must be loaded first or an earlier edit would be lost.
    image->readMetadata();
    edit(*image);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    // The size is asked for after writing, because new tags or a preview change the length.
    QByteArray out(qsizetype(io.size()), Qt::Uninitialized);
    // Reading starts at the current position, so go back to the first byte.
    io.seek(0, Exiv2::BasicIo::beg);
    io.read(reinterpret_cast<Exiv2::byte*>(out.data()), long(out.size()));
    return out;
}
#pragma GCC diagnostic pop

} // namespace

QByteArray withExif(const QByteArray& jpegBytes, const QMap<QString, QString>& tags, int orientation)
{
    return editMetadata(jpegBytes, [&](Exiv2::Image& image) {
        Exiv2::ExifData& exif = image.exifData();
        for (auto it = tags.begin(); it != tags.end(); ++it)
            exif[it.key().toStdString()] = it.value().toStdString();
        // An orientation of 0 leaves the tag as it was. The 16-bit cast makes Exiv2 store the
        // value as a short, the type Exif uses for this tag.
        if (orientation)
            exif["Exif.Image.Orientation"] = uint16_t(orientation);
    });
}

QByteArray withPreview(const QByteArray& jpegBytes, const QByteArray& preview)
{
    return editMetadata(jpegBytes, [&](Exiv2::Image& image) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Exiv2::ExifThumb(image.exifData())
            .setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(preview.constData()), long(preview.size()));
#pragma GCC diagnostic pop
    });
}

// Encodes the picture in three steps: pixels are copied into a libheif image, that image is
// encoded into the context, and the context is written out to a byte array. The owning pointers
// release whatever exists already at each early return, and the caller gets an empty array.
QByteArray heic(QSize size)
{
    // Three bytes per pixel in the order red, green, blue, matching the interleaved layout asked
    // of libheif below.
    const QImage image = picture(size).convertToFormat(QImage::Format_RGB888);
    std::unique_ptr<heif_context, void (*)(heif_context*)> ctx(heif_context_alloc(), heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_parameter(encoder.get(), "preset", "ultrafast"); // a camera-sized photo in seconds
    heif_encoder_set_lossy_quality(encoder.get(), 50);
    heif_image* rawImage = nullptr;
    if (heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage)
            .code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, void (*)(const heif_image*)> out(rawImage, heif_image_release);
    heif_image_add_plane(out.get(), heif_channel_interleaved, size.width(), size.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(out.get(), heif_channel_interleaved, &stride);
    // Copied row by row because the two sides may pad rows differently: at a width of 101 the
    // pixels take 303 bytes, while QImage rows take 304.
    for (int y = 0; y < size.height(); ++y)
        memcpy(plane + qsizetype(y) * stride, image.constScanLine(y), size_t(size.width()) * 3);
    if (heif_context_encode_image(ctx.get(), out.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok)
        return {};
    QByteArray bytes;
    // libheif hands over the finished file through this callback, and the last argument is the
    // pointer to `bytes` given to heif_context_write.
    heif_writer writer{1, [](heif_context*, const void* data, size_t n, void* into) {
                           static_cast<QByteArray*>(into)->append(static_cast<const char*>(data), qsizetype(n));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    if (heif_context_write(ctx.get(), &writer, &bytes).code != heif_error_Ok)
        return {};
    return bytes;
}

// An Exiv2 error is swallowed, so an unreadable file gives an empty map. If a key occurs more than
// once, the last value stays.
QMap<QString, QString> exifOf(const QString& path)
{
    QMap<QString, QString> out;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        for (const Exiv2::Exifdatum& d : image->exifData())
            out.insert(QString::fromStdString(d.key()), QString::fromStdString(d.toString()));
    } catch (const std::exception&) {
    }
#pragma GCC diagnostic pop
    return out;
}

QSize imageSize(const QString& path)
{
    QImageReader r(path);
    // Goes by the content, so a photo under a temporary or wrong suffix is still measured. The
    // result is the stored size without the Exif orientation applied, and it is invalid when the
    // file cannot be read.
    r.setDecideFormatFromContent(true);
    return r.size();
}

} // namespace fixtures

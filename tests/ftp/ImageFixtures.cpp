#include "ImageFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace fixtures {

namespace {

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
    image->readMetadata();
    edit(*image);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    QByteArray out(qsizetype(io.size()), Qt::Uninitialized);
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

QByteArray heic(QSize size)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("in.png"));
    const QString out = dir.filePath(QStringLiteral("out.heic"));
    QFile f(png);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(fixtures::png(size));
    f.close();
    QProcess p;
    p.start(QStringLiteral("convert"), {png, out});
    if (!p.waitForFinished(60'000) || p.exitCode() != 0)
        return {};
    QFile h(out);
    return h.open(QIODevice::ReadOnly) ? h.readAll() : QByteArray();
}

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
    r.setDecideFormatFromContent(true);
    return r.size();
}

} // namespace fixtures

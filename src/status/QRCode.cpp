/*
 * Turns text into a QR picture in two steps: modules() encodes it with libqrencode at one pixel
 * per module, and blocks() enlarges that by a whole factor so the edges stay sharp. matrix() and
 * png() differ in the margin and in how the factor is chosen.
 */
#include "status/QRCode.h"

#include <QBuffer>
#include <QImageWriter>

#include <qrencode.h>

#include <memory>

namespace QRCode {

namespace {

constexpr int quietModules = 4;

// The modules of the code, one pixel each (black on white).
QImage modules(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The code is allocated by the library and must be released with QRcode_free, which the
    // deleter does on each way out. Version 0 lets the library pick the smallest symbol that holds
    // the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    const int w = code->width;
    QImage image(w, w, QImage::Format_Grayscale8);
    for (int y = 0; y < w; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = (code->data[y * w + x] & 1) ? 0 : 255;
    }
    return image;
}

// `image` with every pixel made an m × m block, drawn at (offset, offset) on
// a white square of `side` pixels.
QImage blocks(const QImage& image, int m, int offset, int side)
{
    // `side` must be at least offset + width × m, because the rows are written without a bounds
    // check.
    QImage out(side, side, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* src = image.constScanLine(y);
        for (int dy = 0; dy < m; ++dy) {
            uchar* dst = out.scanLine(offset + y * m + dy) + offset;
            for (int x = 0; x < image.width(); ++x)
                std::fill_n(dst + x * m, m, src[x]);
        }
    }
    return out;
}

} // namespace

QImage matrix(const QString& text, int scale)
{
    const QImage one = modules(text);
    if (one.isNull() || scale <= 1)
        return one;
    return blocks(one, scale, 0, one.width() * scale);
}

QByteArray png(const QString& text, int size)
{
    const QImage one = modules(text);
    if (one.isNull())
        return {};
    const int w = one.width();
    // Whole-number division keeps the picture within `size`: 29 modules plus 8 of margin into 1024
    // give 27 pixels each, a picture of 999. If `size` is smaller than the module count, one pixel
    // per module is used and the picture exceeds it.
    const int m = std::max(1, size / (w + 2 * quietModules));
    const QImage picture = blocks(one, m, quietModules * m, (w + 2 * quietModules) * m);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return {};
    return data;
}

QString fileName(const QString& title)
{
    QString name = title;
    name.replace(u'/', u'-').replace(u':', u'-');
    // Trimmed before the test, so a title of spaces also gets the fallback name.
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("งาน");
    return QStringLiteral("QR-") + name + QStringLiteral(".png");
}

} // namespace QRCode

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Reading photos small and upright: JPEG and PNG through Qt's reader with
// reduced-scale decoding where the format allows it, HEIC/HEIF through
// libheif. Safe to use off the main thread.
namespace PhotoImage {

// The largest photo decoded: far above any camera's, far below what a forged
// header can claim.
constexpr qint64 kMaxPixels = 200'000'000;

// The size a file's header declares, read without decoding its pixels; none
// when the file is not an image that can be read.
std::optional<QSize> declaredSize(const QString& path);

// `size` shrunk to at most `edge` on its long side, aspect kept; never enlarged.
QSize fitted(QSize size, int edge);

struct Loaded {
    QImage image;    // at most the asked edge on its long side, upright
    bool heif = false;
    QByteArray exif; // a HEIF photo's Exif block from the TIFF header on (may be empty)
};

// None when the file cannot be decoded or declares more than kMaxPixels
// (then nothing is decoded). Waits while other decodes hold the memory this
// one needs (DecodeBudget::shared()).
std::optional<Loaded> loadUpright(const QString& path, int maxEdge);

// `image` encoded in memory as a baseline JPEG of `quality` without
// metadata; none when it cannot be encoded.
std::optional<QByteArray> jpeg(const QImage& image, int quality);

} // namespace PhotoImage

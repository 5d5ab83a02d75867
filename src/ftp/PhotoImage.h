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

// `size` shrunk to at most `edge` on its long side, aspect kept; never enlarged.
QSize fitted(QSize size, int edge);

struct Loaded {
    QImage image;    // at most the asked edge on its long side, upright
    bool heif = false;
    QByteArray exif; // a HEIF photo's Exif block from the TIFF header on (may be empty)
};

// None when the file cannot be decoded.
std::optional<Loaded> loadUpright(const QString& path, int maxEdge);

} // namespace PhotoImage

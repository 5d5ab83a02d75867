#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// HEIC/HEIF photos through libheif (Qt has no reader for them here).
namespace HeifImage {

// True when the file's content is a HEIF image of a kind libheif reads.
bool isHeif(const QString& path);

struct Decoded {
    QImage image;    // the primary image, turned upright by its transformations
    QByteArray exif; // its Exif block from the TIFF header on; empty when none
};

// The primary image's size from the file's headers, without decoding it.
std::optional<QSize> size(const QString& path);

std::optional<Decoded> decode(const QString& path);

} // namespace HeifImage

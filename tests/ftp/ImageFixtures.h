#pragma once

#include <QByteArray>
#include <QMap>
#include <QSize>
#include <QString>

// Small photos made in memory for the tests.
namespace fixtures {

// A JPEG of the given size (a gradient, so it compresses like a photo).
QByteArray jpeg(QSize size, int quality = 85);
// The same bytes with Exif tags set ("Exif.Image.Make" -> "NIKON CORPORATION", ...).
QByteArray withExif(const QByteArray& jpeg, const QMap<QString, QString>& tags, int orientation = 0);
// The same bytes carrying `preview` as their embedded preview image (as RAW files do).
QByteArray withPreview(const QByteArray& jpeg, const QByteArray& preview);
QByteArray png(QSize size);
// A HEIC photo made with libheif; empty when it has no HEVC encoder here.
QByteArray heic(QSize size);
// Exif tags of a file: key -> value text.
QMap<QString, QString> exifOf(const QString& path);
QSize imageSize(const QString& path);

} // namespace fixtures

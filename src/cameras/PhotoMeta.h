#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// What a photo file's metadata tells the thumbnail cache and the overview:
// the camera's make, model and serial tags, when the photo was taken, the
// orientation of the main image and, for RAW files, the largest embedded
// preview. Safe to use off the main thread.
struct PhotoMeta {
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> shot; // the original date and time, "yyyy:MM:dd HH:mm:ss"
    QVariantMap serialTags; // the tags of CameraIdentity::kSerialKeys that exist
    int orientation = 1;    // Exif orientation, 1 to 8
    QByteArray preview;     // encoded preview image; empty when none or not asked for

    // None when the file cannot be opened as an image with metadata.
    static std::optional<PhotoMeta> read(const QString& path, bool withPreview);
    // From an Exif block that starts with the TIFF header (HEIF photos);
    // none when it cannot be decoded.
    static std::optional<PhotoMeta> fromExif(const QByteArray& tiff);
};

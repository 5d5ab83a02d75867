#pragma once

#include <QByteArray>
#include <QString>

// The metadata a resized copy of a photo keeps: the camera tags of the main
// image (make, model, date, ...) with the orientation set to upright, and
// the Exif tags (exposure, body serial, ...). GPS, IPTC, XMP and maker notes
// are left out.
class PhotoExif {
public:
    // Prepares the metadata library for use from several threads (silent,
    // XMP parser ready); every user of the library calls it first.
    static void initLibrary();

    static PhotoExif fromFile(const QString& path);
    // From an Exif block that starts with the TIFF header (HEIF photos).
    static PhotoExif fromTiff(const QByteArray& tiff);

    bool isEmpty() const { return m_blob.isEmpty(); }
    // Writes the tags into JPEG bytes; false when they cannot be written.
    bool applyTo(QByteArray& jpeg) const;

private:
    QByteArray m_blob; // the kept tags, encoded as a TIFF structure
};

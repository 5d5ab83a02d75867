/*
 * Turns one received photo into a small upright JPEG and reads the camera's identity from it.
 * make() takes the picture from the embedded preview for RAW files and from the image itself
 * otherwise, gathering metadata on the way, and writeJPEG() puts the result in place. Picture and
 * identity are independent: when one fails, the other can still reach the caller.
 */
#include "cameras/FTPThumbMaker.h"

#include "cameras/CameraIdentity.h"
#include "cameras/PhotoMeta.h"
#include "ftp/PhotoImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

namespace {

// The image turned as the Exif orientation (1 to 8) asks.
QImage upright(const QImage& image, int orientation)
{
    // Positive angles turn clockwise. For 5 and 7 the mirroring must come before the turn; in the
    // other order each would give the other's result.
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    case 5: return image.mirrored(true, false).transformed(QTransform().rotate(270));
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

// A RAW file's embedded preview, scaled and turned as the RAW image is.
QImage fromPreview(const PhotoMeta& meta)
{
    QByteArray bytes = meta.preview;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The turn comes from the RAW file's own orientation below; an orientation inside the preview
    // would otherwise turn the picture a second time.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    reader.setScaledSize(PhotoImage::fitted(size, FTPThumbMaker::edge));
    const QImage image = reader.read();
    return image.isNull() ? image : upright(image, meta.orientation);
}

bool writeJPEG(const QImage& image, const QString& dst)
{
    // A half-written file never bears the final name, and the thumbnail cache skips names that do
    // not end in ".jpg" when it restores its items.
    const QString tmp = dst + QStringLiteral(".tmp");
    QImageWriter writer(tmp, "jpeg");
    writer.setQuality(FTPThumbMaker::quality);
    if (!writer.write(image)) {
        QFile::remove(tmp);
        return false;
    }
    // QFile::rename() does not overwrite an existing file.
    QFile::remove(dst);
    if (!QFile::rename(tmp, dst)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace

FTPThumbMaker::Made FTPThumbMaker::make(const QString& src, const QString& dst, const QString& dir, bool raw)
{
    QImage image;
    std::optional<PhotoMeta> meta;
    if (raw) {
        meta = PhotoMeta::read(src, true);
        if (meta && !meta->preview.isEmpty())
            image = fromPreview(*meta);
    } else if (auto loaded = PhotoImage::loadUpright(src, edge)) {
        image = loaded->image;
        meta = loaded->heif ? PhotoMeta::fromExif(loaded->exif) : PhotoMeta::read(src, false);
    } else {
        // The picture could not be loaded, but its metadata may still name the camera.
        meta = PhotoMeta::read(src, false);
    }
    if (!meta && image.isNull())
        return {};
    Made made;
    if (meta) {
        made.model = CameraIdentity::prettyModel(meta->make, meta->model);
        made.serial = CameraIdentity::bodySerial(meta->serialTags);
    }
    // A RAW file without a usable preview ends here, with ok false but model and serial filled in
    // where found.
    if (image.isNull())
        return made;
    QDir().mkpath(dir);
    made.ok = writeJPEG(image, dst);
    return made;
}

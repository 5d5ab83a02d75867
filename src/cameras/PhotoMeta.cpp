/*
 * Reads a few photo tags through Exiv2 and copies them into Qt types. read() takes a file and
 * fromExif() a bare Exif block; both build their result in fromTags(), and only read() can add XMP
 * tags and a preview. Exceptions derived from std::exception, as Exiv2's are, end here as an empty
 * optional, so the helpers can let them pass.
 */
#include "cameras/PhotoMeta.h"

#include "cameras/CameraIdentity.h"
#include "ftp/PhotoExif.h"

#include <QFile>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

QString text(const std::string& s)
{
    QString t = QString::fromStdString(s);
    // Exif text may be padded with NUL characters, which would make equal names compare as
    // different: "X1" followed by two NULs becomes "X1".
    while (t.endsWith(QChar(0)))
        t.chop(1);
    return t;
}

std::optional<QString> exifText(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    // A missing tag gives none, while a tag that is present but empty gives an empty string.
    if (it == exif.end())
        return std::nullopt;
    return text(it->toString());
}

QVariant tagValue(const Exiv2::Metadatum& d)
{
    // Whole-number tags stay numbers; the other types, text included, become strings.
    switch (d.typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
        return QVariant(qlonglong(d.toLong()));
    default:
        return QVariant(text(d.toString()));
    }
}

QVariantMap serialTags(const Exiv2::ExifData& exif, const Exiv2::XmpData* xmp)
{
    QVariantMap tags;
    for (const char* key : CameraIdentity::kSerialKeys) {
        const std::string k(key);
        // rfind() with position 0 tests only the start of the key. The split is needed because
        // Exiv2 has separate key classes for the two families, and each rejects the other's names.
        if (k.rfind("Xmp.", 0) == 0) {
            if (!xmp)
                continue;
            const auto it = xmp->findKey(Exiv2::XmpKey(k));
            if (it != xmp->end())
                tags.insert(QString::fromLatin1(key), tagValue(*it));
        } else {
            const auto it = exif.findKey(Exiv2::ExifKey(k));
            if (it != exif.end())
                tags.insert(QString::fromLatin1(key), tagValue(*it));
        }
    }
    return tags;
}

PhotoMeta fromTags(const Exiv2::ExifData& exif, const Exiv2::XmpData* xmp)
{
    PhotoMeta meta;
    meta.make = exifText(exif, "Exif.Image.Make");
    meta.model = exifText(exif, "Exif.Image.Model");
    meta.shot = exifText(exif, "Exif.Photo.DateTimeOriginal");
    meta.serialTags = serialTags(exif, xmp);
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end()) {
        const long o = orientation->toLong();
        // Any other value leaves the default of 1, so users of the field can rely on the range 1
        // to 8.
        if (o >= 1 && o <= 8)
            meta.orientation = int(o);
    }
    return meta;
}

QByteArray largestPreview(Exiv2::Image& image)
{
    Exiv2::PreviewManager previews(image);
    const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
    const Exiv2::PreviewProperties* best = nullptr;
    for (const auto& p : list) {
        // Compares areas in 64 bits: 1620 by 1080 (1,749,600) beats 160 by 120 (19,200). On a tie
        // the first one listed stays. `best` points into `list`, which must therefore outlive it.
        if (!best || quint64(p.width_) * p.height_ > quint64(best->width_) * best->height_)
            best = &p;
    }
    if (!best)
        return {};
    const Exiv2::PreviewImage preview = previews.getPreviewImage(*best);
    // This QByteArray constructor copies the bytes, so they stay valid after `preview` is gone.
    return QByteArray(reinterpret_cast<const char*>(preview.pData()), qsizetype(preview.size()));
}

} // namespace

std::optional<PhotoMeta> PhotoMeta::read(const QString& path, bool withPreview)
{
    PhotoExif::initLibrary();
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return std::nullopt;
        // Opening alone does not fill the tags; they and the preview list are available only after
        // this call.
        image->readMetadata();
        PhotoMeta meta = fromTags(image->exifData(), &image->xmpData());
        if (withPreview)
            meta.preview = largestPreview(*image);
        return meta;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<PhotoMeta> PhotoMeta::fromExif(const QByteArray& tiff)
{
    PhotoExif::initLibrary();
    // An empty block counts as no metadata, not as a PhotoMeta without tags.
    if (tiff.isEmpty())
        return std::nullopt;
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
        // A bare Exif block brings no XMP data, so serialTags() skips the "Xmp." keys.
        return fromTags(exif, nullptr);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

#pragma GCC diagnostic pop

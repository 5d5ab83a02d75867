/*
 * Filters a photo's Exif data down to the tags worth keeping and carries them into another JPEG.
 * fromFile and fromTiff differ in where exiv2 gets the tags; both pass them through encodeKept,
 * whose TIFF bytes are what the object stores, and applyTo decodes those bytes again for the JPEG
 * it is given. Exceptions from exiv2 end here as an empty object or a false return.
 */
#include "ftp/PhotoExif.h"

#include <QFile>

#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

void PhotoExif::initLibrary()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait until it has finished, so none goes on with a
    // half-prepared XMP parser.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

namespace {

// The camera tags of the main image that are copied.
bool keepImageTag(const std::string& tag)
{
    static const char* const kKept[] = {
        "Make", "Model", "Orientation", "XResolution", "YResolution", "ResolutionUnit", "Software", "DateTime",
        "Artist", "HostComputer", "Copyright", "ImageDescription", "DocumentName", "WhitePoint",
        "PrimaryChromaticities", "TransferFunction",
    };
    for (const char* k : kKept)
        if (tag == k)
            return true;
    return false;
}

QByteArray encodeKept(const Exiv2::ExifData& source)
{
    Exiv2::ExifData kept;
    bool hasImage = false;
    for (const Exiv2::Exifdatum& d : source) {
        const std::string group = d.groupName();
        const std::string tag = d.tagName();
        // exiv2 names the main image's directory "Image" and the Exif one "Photo". GPS and
        // thumbnail tags have groups of their own and so fall through both branches.
        if (group == "Image" && keepImageTag(tag)) {
            kept.add(d);
            hasImage = true;
        } else if (group == "Photo" && tag != "MakerNote" && tag != "InteroperabilityTag") {
            kept.add(d);
        }
    }
    if (kept.empty())
        return {};
    // A copied value of 6 would make viewers turn an already upright picture by another 90
    // degrees. Without any main image tag, no orientation is added.
    if (hasImage)
        kept["Exif.Image.Orientation"] = uint16_t(1);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, kept);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

} // namespace

PhotoExif PhotoExif::fromFile(const QString& path)
{
    initLibrary();
    PhotoExif out;
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        out.m_blob = encodeKept(image->exifData());
    } catch (const std::exception&) {
        out.m_blob.clear();
    }
    return out;
}

PhotoExif PhotoExif::fromTiff(const QByteArray& tiff)
{
    initLibrary();
    PhotoExif out;
    if (tiff.isEmpty())
        return out;
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
        out.m_blob = encodeKept(data);
    } catch (const std::exception&) {
        out.m_blob.clear();
    }
    return out;
}

bool PhotoExif::applyTo(QByteArray& jpeg) const
{
    // Having nothing to write counts as success and leaves the JPEG as it is.
    if (m_blob.isEmpty())
        return true;
    initLibrary();
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(m_blob.constData()), uint32_t(m_blob.size()));
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
        image->setExifData(data);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // The added tags change the length, so the buffer is sized from exiv2's output and not
        // from the input.
        QByteArray out(qsizetype(io.size()), Qt::Uninitialized);
        io.seek(0, Exiv2::BasicIo::beg);
        if (io.read(reinterpret_cast<Exiv2::byte*>(out.data()), long(out.size())) != long(out.size()))
            return false;
        // Replaced only after a complete read, so a false return leaves the caller's bytes
        // unchanged.
        jpeg = out;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

#pragma GCC diagnostic pop

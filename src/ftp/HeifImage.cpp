/*
 * Reads HEIF files through libheif's C interface, with each raw pointer held by a unique_ptr whose
 * deleter calls the matching release function. size and decode both start from open, which parses
 * the file and looks up the primary image; decode then also converts the pixels to RGB and fetches
 * the Exif block. A photo without usable Exif data still decodes, with an empty block.
 */
#include "ftp/HeifImage.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// The Exif block of a HEIF item starts with a 4-byte offset to the TIFF header.
QByteArray exifOf(const heif_image_handle* handle)
{
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < 4)
        return {};
    QByteArray block(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    const auto* b = reinterpret_cast<const uchar*>(block.constData());
    // The offset is big-endian and counts from behind its own four bytes: 0 0 0 6 puts the TIFF
    // header at byte 10.
    const quint32 offset = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    // size is at least 4 here, so the subtraction cannot wrap around. In a block of 20 bytes,
    // offsets up to 16 pass, and 16 itself yields an empty result.
    if (offset > size - 4)
        return {};
    return block.mid(4 + offset);
}

struct Primary {
    // Members are destroyed in reverse order, so the handle is released before the context it came
    // from.
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle; // null when the file cannot be read
};

// Reads the file's structure (not its pixels) and finds the primary image.
Primary open(const QString& path)
{
    Primary out;
    out.context.reset(heif_context_alloc());
    if (!out.context
        || heif_context_read_from_file(out.context.get(), QFile::encodeName(path).constData(), nullptr).code
            != heif_error_Ok)
        return out;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(out.context.get(), &handle).code == heif_error_Ok)
        out.handle.reset(handle);
    return out;
}

} // namespace

namespace HeifImage {

bool isHeif(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file type stands at the very start, so a short read is enough. Only a plain "supported"
    // answer counts; libheif's "maybe" is taken as no.
    const QByteArray head = f.read(64);
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()))
        == heif_filetype_yes_supported;
}

std::optional<QSize> size(const QString& path)
{
    Primary primary = open(path);
    if (!primary.handle)
        return std::nullopt;
    return QSize(heif_image_handle_get_width(primary.handle.get()), heif_image_handle_get_height(primary.handle.get()));
}

std::optional<Decoded> decode(const QString& path)
{
    Primary primary = open(path);
    if (!primary.handle)
        return std::nullopt;
    const auto& handle = primary.handle;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, ImageFree> image(rawImage);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0)
        return std::nullopt;
    Decoded out;
    // This QImage constructor only borrows libheif's pixels, which are freed when image goes out
    // of scope, hence the deep copy. The stride is passed along because rows may be padded beyond
    // 3 bytes per pixel.
    out.image = QImage(pixels, w, h, stride, QImage::Format_RGB888).copy();
    out.exif = exifOf(handle.get());
    return out;
}

} // namespace HeifImage

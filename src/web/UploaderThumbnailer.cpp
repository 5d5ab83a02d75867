/*
 * Produces a photo's thumbnail on the pool and hands it back as a future, with no file written.
 * The first request reuses the thumbnail beside the photo or decodes the photo once and encodes it
 * as often as needed; a later request, after a refusal for size, starts from the photo again. The
 * pool jobs capture the maker and the file by value and touch no member, so the failure count
 * needs no lock as long as it is used on one thread.
 */
#include "web/UploaderThumbnailer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace {

constexpr int kFirstQuality = 70;
constexpr int kSmallerQuality = 50;
constexpr int kTries = 3;

// A thumbnail beside the photo that is small enough and not older than the photo.
bool reusable(const QFileInfo& thumb, double photoMtime)
{
    if (!thumb.exists() || thumb.size() < 1 || thumb.size() > UploaderThumbnailer::maxBytes)
        return false;
    const QDateTime modified = thumb.lastModified();
    return modified.isValid() && double(modified.toMSecsSinceEpoch()) / 1000.0 >= photoMtime - 1.0;
}

std::optional<QByteArray> bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    // readAll also returns nothing on a read error, so this covers failed reads as well as empty
    // files.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

// A thumbnail made in memory from the photo decoded once: at `quality`, and
// at `smaller` from the same pixels when given and the first is too large.
std::optional<UploaderThumbnailer::Thumb> made(const ThumbMaker& maker, const QString& src, int quality,
                                               std::optional<int> smaller)
{
    const QImage image = maker.decode(src, UploaderThumbnailer::edge);
    if (image.isNull())
        return std::nullopt;
    QByteArray data = maker.encode(image, quality);
    // With `smaller` given, 500,000 bytes exceed the 409,600 allowed and are encoded again,
    // leaving mayShrink false; 300,000 bytes are kept with mayShrink true. Without `smaller`,
    // mayShrink is false whatever the size.
    const bool shrink = smaller && data.size() > UploaderThumbnailer::maxBytes;
    if (shrink)
        data = maker.encode(image, *smaller);
    if (data.isEmpty())
        return std::nullopt;
    return UploaderThumbnailer::Thumb{std::move(data), !shrink && smaller.has_value()};
}

} // namespace

UploaderThumbnailer::UploaderThumbnailer(std::shared_ptr<const ThumbMaker> maker, QThreadPool& pool)
    : m_maker(std::move(maker))
    , m_pool(pool)
{
}

QFuture<std::optional<UploaderThumbnailer::Thumb>> UploaderThumbnailer::prepare(const LocalFile& file) const
{
    return QtConcurrent::run(&m_pool, [maker = m_maker, file]() -> std::optional<Thumb> {
        const QString existing = QFileInfo(file.path).path() + QStringLiteral("/thumbs/") + file.name;
        if (reusable(QFileInfo(existing), file.mtime)) {
            std::optional<QByteArray> data = bytesOf(existing);
            if (!data)
                return std::nullopt;
            return Thumb{std::move(*data), true};
        }
        return made(*maker, file.path, kFirstQuality, kSmallerQuality);
    });
}

QFuture<std::optional<QByteArray>> UploaderThumbnailer::smaller(const LocalFile& file) const
{
    return QtConcurrent::run(&m_pool, [maker = m_maker, file]() -> std::optional<QByteArray> {
        std::optional<Thumb> thumb = made(*maker, file.path, kSmallerQuality, std::nullopt);
        if (!thumb)
            return std::nullopt;
        return std::move(thumb->data);
    });
}

bool UploaderThumbnailer::giveUp(const QString& code, const LocalFile& file)
{
    // The modification time in the key gives a changed photo a fresh count.
    const QString key = code + QLatin1Char('\t') + file.name + QLatin1Char('\t') + file.mtimeKey();
    const int n = m_failures.value(key) + 1;
    if (n < kTries) {
        m_failures.insert(key, n);
        return false;
    }
    m_failures.remove(key);
    return true;
}

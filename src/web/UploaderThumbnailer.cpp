#include "web/UploaderThumbnailer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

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
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

// A made thumbnail in the cache, read and removed; `quality` first, then
// `smaller` when given and the first is too large.
std::optional<UploaderThumbnailer::Thumb> made(const ThumbMaker& maker, const QString& src, const QString& cache,
                                               int quality, std::optional<int> smaller)
{
    bool shrunk = false;
    bool ok = maker.make(src, cache, UploaderThumbnailer::edge, quality) && QFileInfo(cache).size() > 0;
    if (ok && smaller && QFileInfo(cache).size() > UploaderThumbnailer::maxBytes) {
        ok = maker.make(src, cache, UploaderThumbnailer::edge, *smaller) && QFileInfo(cache).size() > 0;
        shrunk = true;
    }
    std::optional<QByteArray> data = ok ? bytesOf(cache) : std::nullopt;
    QFile::remove(cache);
    if (!data)
        return std::nullopt;
    return UploaderThumbnailer::Thumb{std::move(*data), !shrunk && smaller.has_value()};
}

} // namespace

UploaderThumbnailer::UploaderThumbnailer(QString cacheDir, std::shared_ptr<const ThumbMaker> maker, QThreadPool& pool)
    : m_cacheDir(std::move(cacheDir))
    , m_maker(std::move(maker))
    , m_pool(pool)
{
}

QFuture<std::optional<UploaderThumbnailer::Thumb>> UploaderThumbnailer::prepare(const QString& code, const LocalFile& file) const
{
    const QString cache = cachePath(code, file);
    return QtConcurrent::run(&m_pool, [maker = m_maker, file, cache]() -> std::optional<Thumb> {
        const QString existing = QFileInfo(file.path).path() + QStringLiteral("/thumbs/") + file.name;
        if (reusable(QFileInfo(existing), file.mtime)) {
            std::optional<QByteArray> data = bytesOf(existing);
            if (!data)
                return std::nullopt;
            return Thumb{std::move(*data), true};
        }
        return made(*maker, file.path, cache, kFirstQuality, kSmallerQuality);
    });
}

QFuture<std::optional<QByteArray>> UploaderThumbnailer::smaller(const QString& code, const LocalFile& file) const
{
    const QString cache = cachePath(code, file);
    return QtConcurrent::run(&m_pool, [maker = m_maker, file, cache]() -> std::optional<QByteArray> {
        std::optional<Thumb> thumb = made(*maker, file.path, cache, kSmallerQuality, std::nullopt);
        if (!thumb)
            return std::nullopt;
        return std::move(thumb->data);
    });
}

QString UploaderThumbnailer::cachePath(const QString& code, const LocalFile& file) const
{
    return m_cacheDir + QLatin1Char('/') + code + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8) + QLatin1Char('-') + file.name;
}

bool UploaderThumbnailer::giveUp(const QString& code, const LocalFile& file)
{
    const QString key = code + QLatin1Char('\t') + file.name + QLatin1Char('\t') + file.mtimeKey();
    const int n = m_failures.value(key) + 1;
    if (n < kTries) {
        m_failures.insert(key, n);
        return false;
    }
    m_failures.remove(key);
    return true;
}

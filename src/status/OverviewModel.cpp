/*
 * Remembers what the overview page needs between redraws and fills the gaps without blocking. A
 * call that misses a photo's data starts a background read and returns at once; when the result is
 * stored, changed() tells listeners to ask again. The photo caches share the key from photoKey(),
 * so what putExif() stores under an upload is what rawDelay() later finds for it. Delays therefore
 * stay empty until noteUploads() has been called and its reads have come back. Failed reads are
 * held off by a time stamp per photo.
 */
#include "status/OverviewModel.h"

#include "cameras/CameraIdentity.h"
#include "cameras/PhotoMeta.h"
#include "core/Background.h"
#include "status/OvTime.h"
#include "status/QRCode.h"
#include "status/ThumbPaths.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

OverviewModel::OverviewModel(std::function<QDateTime()> now, ReadExif readExif, LoadImage load, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_readExif(readExif ? std::move(readExif) : ReadExif(&OverviewModel::readExif))
    , m_load(load ? std::move(load) : LoadImage(&ThumbPaths::load))
{
}

QString OverviewModel::photoKey(const Upload& upload)
{
    return upload.folder + u'/' + upload.name;
}

// The first reading of an event only sets the baseline. After 12, a reading of 15 puts {added 3,
// total 15} at the front of the list. A lower reading adds no entry but still becomes the new
// baseline, so later rises count from it.
void OverviewModel::noteStats(const QMap<QString, EventStats>& stats, const std::optional<QString>& current)
{
    if (!current || stats.isEmpty())
        return;
    const auto it = stats.constFind(*current);
    if (it == stats.cend() || !it->views)
        return;
    const qint64 views = *it->views;
    const auto last = m_lastViews.constFind(*current);
    if (last != m_lastViews.cend() && last.value() < views) {
        m_guestEvents.prepend({m_now(), views - last.value(), views});
        while (m_guestEvents.size() > guestLimit)
            m_guestEvents.removeLast();
        emit changed();
    }
    m_lastViews.insert(*current, views);
}

void OverviewModel::noteUploads(const QList<Upload>& uploads, const QStringList& sources)
{
    const QDateTime now = m_now();
    for (const Upload& u : uploads.mid(0, recentCount)) {
        const QString key = photoKey(u);
        if (m_exif.contains(key))
            continue;
        if (const auto t = m_exifTried.constFind(key); t != m_exifTried.cend() && t.value().msecsTo(now) < exifRetrySecs * 1000)
            continue;
        // Stamped before the read starts, so calls repeated with the same list do not queue the
        // same photo again within 60 seconds. A failed read leaves just this stamp, and the photo
        // is tried again once it has aged.
        m_exifTried.insert(key, now);
        QStringList paths;
        for (const QString& s : sources)
            paths.append(s + u'/' + u.folder + u'/' + u.name);
        // The worker gets its own copies of the reader and the paths and does not touch the
        // members; the result is stored by the second function.
        inBackground(
            this, [read = m_readExif, paths] { return read(paths); },
            [this, key](std::optional<ExifInfo> info) {
                if (info)
                    putExif(key, *info);
            });
    }
}

std::optional<OverviewModel::ExifInfo> OverviewModel::readExif(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        const std::optional<PhotoMeta> meta = PhotoMeta::read(path, false);
        if (!meta)
            continue;
        ExifInfo info;
        if (meta->shot) {
            // EXIF writes the date with colons and without a zone, so it parses as local time. An
            // unreadable time leaves `shot` empty, but the file still counts for its camera model.
            const QDateTime shot = QDateTime::fromString(*meta->shot, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
            if (shot.isValid())
                info.shot = shot;
        }
        info.model = CameraIdentity::prettyModel(meta->make, meta->model);
        return info;
    }
    return std::nullopt;
}

void OverviewModel::putExif(const QString& key, const ExifInfo& info)
{
    m_exif.insert(key, info);
    m_exifOrder.append(key);
    // Reads may finish in a different order than the uploads, so this is the model from the last
    // result that named one, not necessarily the newest photo's.
    if (info.model && info.model != m_cameraModel)
        m_cameraModel = info.model;
    while (m_exifOrder.size() > exifLimit) {
        const QString old = m_exifOrder.takeFirst();
        // A key stands in the order list twice if two reads of one photo both delivered, so its
        // data goes only with the last mention. Dropping the stamp as well lets an evicted photo
        // be read again at once.
        if (!m_exifOrder.contains(old)) {
            m_exif.remove(old);
            m_exifTried.remove(old);
        }
    }
    emit changed();
}

QImage OverviewModel::bigImage(const Upload& upload, const QStringList& sources)
{
    const QString key = photoKey(upload);
    if (const auto it = m_bigImages.constFind(key); it != m_bigImages.cend())
        return it.value();
    const QDateTime now = m_now();
    if (const auto t = m_bigTried.constFind(key); t != m_bigTried.cend() && t.value().msecsTo(now) < bigRetrySecs * 1000)
        return {};
    m_bigTried.insert(key, now);
    QStringList paths;
    for (const QString& s : sources)
        paths.append(s + u'/' + upload.folder + u'/' + upload.name);
    // Thumbnails are listed after the full-size candidates of every source, as the fallback.
    for (const QString& s : sources)
        paths.append(s + u'/' + upload.folder + QStringLiteral("/thumbs/") + upload.name);
    inBackground(
        this, [load = m_load, paths] { return load(paths, bigPixel); },
        [this, key](QImage image) {
            if (image.isNull())
                return;
            // The cache is emptied as a whole: a fourth image drops the three before it. A dropped
            // photo can be loaded again once 30 seconds have passed since its last attempt.
            if (m_bigImages.size() >= bigLimit)
                m_bigImages.clear();
            m_bigImages.insert(key, image);
            emit changed();
        });
    return {};
}

// Not clamped: the result is negative when the camera's clock runs ahead of the upload stamp. The
// callers set the limits.
std::optional<double> OverviewModel::rawDelay(const Upload& upload) const
{
    const auto it = m_exif.constFind(photoKey(upload));
    if (it == m_exif.cend() || !it->shot)
        return std::nullopt;
    const std::optional<QDateTime> sent = OvTime::stamp(upload.stamp);
    if (!sent)
        return std::nullopt;
    return double(it->shot->msecsTo(*sent)) / 1000;
}

std::optional<qint64> OverviewModel::shutterToWeb(const QList<Upload>& uploads) const
{
    QList<double> samples;
    for (const Upload& u : uploads.mid(0, recentCount)) {
        // Up to two seconds of clock difference is tolerated and counted as zero, so -1.4 becomes
        // 0 while -5 is left out.
        if (const auto d = rawDelay(u); d && *d >= -2)
            samples.append(std::max(*d, 0.0));
    }
    if (samples.isEmpty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    // For 2, 4, 10 and 60 seconds this gives (4 + 10) / 2 = 7. The upper limit applies to the
    // median, not to single samples, so one photo sent hours late does not hide the figure.
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    if (median > maxDelaySecs)
        return std::nullopt;
    return qint64(std::round(median));
}

std::optional<qint64> OverviewModel::delay(const Upload& upload) const
{
    const auto d = rawDelay(upload);
    if (!d || *d < -2 || *d > maxDelaySecs)
        return std::nullopt;
    return std::max<qint64>(0, qint64(std::round(*d)));
}

QImage OverviewModel::qr(const QString& text)
{
    if (m_qrCache && m_qrCache->first == text)
        return m_qrCache->second;
    const QImage image = QRCode::matrix(text, 8);
    m_qrCache = std::pair(text, image);
    return image;
}

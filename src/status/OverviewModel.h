#pragma once

#include "core/Upload.h"
#include "web/EventStats.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// The overview's short-term memory: rises of the current event's guest
// views, the shutter time and camera of recently sent photos (from their
// EXIF data), large previews of the newest photos, and the QR image of the
// last guest link. Nothing is kept on disk. File reads run in the
// background; results come back on the main thread and are announced with
// changed(). Main thread.
class OverviewModel : public QObject {
    Q_OBJECT
public:
    static constexpr int guestLimit = 10;
    static constexpr int exifLimit = 40;
    static constexpr int bigLimit = 3;
    static constexpr int recentCount = 10;   // photos looked at per call
    static constexpr qint64 exifRetrySecs = 60;
    static constexpr qint64 bigRetrySecs = 30;
    static constexpr int bigPixel = 1100;
    static constexpr qint64 maxDelaySecs = 1800;

    struct GuestEvent {
        QDateTime time;
        qint64 added = 0; // views gained since the previous reading
        qint64 total = 0;
        bool operator==(const GuestEvent&) const = default;
    };
    struct ExifInfo {
        std::optional<QDateTime> shot; // when the photo was taken, local wall-clock time
        std::optional<QString> model;  // the camera's display name
        bool operator==(const ExifInfo&) const = default;
    };

    using ReadExif = std::function<std::optional<ExifInfo>(const QStringList& paths)>;
    using LoadImage = std::function<QImage(const QStringList& paths, int maxPixel)>;

    explicit OverviewModel(std::function<QDateTime()> now, ReadExif readExif = {}, LoadImage load = {},
                           QObject* parent = nullptr);

    const QList<GuestEvent>& guestEvents() const { return m_guestEvents; }
    const QHash<QString, ExifInfo>& exif() const { return m_exif; }
    const std::optional<QString>& cameraModel() const { return m_cameraModel; }
    qsizetype bigImageCount() const { return m_bigImages.size(); }

    // A new reading of the event counters; `current` is the shown event's code.
    void noteStats(const QMap<QString, EventStats>& stats, const std::optional<QString>& current);
    // A new list of recent uploads (newest first): reads the EXIF data of the
    // first ten that have none.
    void noteUploads(const QList<Upload>& uploads, const QStringList& sources);
    // The large preview of a photo; null while it is not loaded.
    QImage bigImage(const Upload& upload, const QStringList& sources);
    // Median seconds from shutter to the upload log over the newest ten photos.
    std::optional<qint64> shutterToWeb(const QList<Upload>& uploads) const;
    // Seconds from shutter to the upload log of one photo.
    std::optional<qint64> delay(const Upload& upload) const;
    // The QR image of a guest link; the last link's image is reused.
    QImage qr(const QString& text);

    // The first of the files that carries readable metadata.
    static std::optional<ExifInfo> readExif(const QStringList& paths);
    static QString photoKey(const Upload& upload);

signals:
    void changed();

private:
    std::optional<double> rawDelay(const Upload& upload) const;
    void putExif(const QString& key, const ExifInfo& info);

    const std::function<QDateTime()> m_now;
    const ReadExif m_readExif;
    const LoadImage m_load;
    QList<GuestEvent> m_guestEvents; // newest first
    QHash<QString, ExifInfo> m_exif;
    QHash<QString, QImage> m_bigImages;
    std::optional<QString> m_cameraModel;
    QList<QString> m_exifOrder;
    QHash<QString, QDateTime> m_exifTried;
    QHash<QString, QDateTime> m_bigTried;
    QHash<QString, qint64> m_lastViews;
    std::optional<std::pair<QString, QImage>> m_qrCache;
};

#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// The last received photos as small pictures for the FTP page, and the
// camera behind each. Keeps the ten newest photos as items with a 600-pixel
// JPEG thumbnail in its folder (they come back at the next start), loads
// thumbnails into memory, publishes the model name of the last camera seen,
// and reports the body serial and model read from each photo, with the
// sender's address, through identityRead().
//
// Items, images and the model live on the main thread (changed() on each
// change); thumbnail making, image loading and deletions run one at a time
// on the cache's own background queue.
class FTPThumbCache : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString name;                  // the received file's name
        QDateTime time;                // when it was noted
        std::optional<QString> file;   // the thumbnail, once made
        std::optional<QString> ip;     // the sender
        std::optional<QString> serial; // the body serial read from the photo

        // Milliseconds since 1970, "_", the name.
        QString id() const;
        bool operator==(const Item&) const = default;
    };

    static constexpr int keep = 10;

    // Restores the items found in `dir`.
    explicit FTPThumbCache(QString dir, std::function<QDateTime()> now = &QDateTime::currentDateTime,
                           QObject* parent = nullptr);
    ~FTPThumbCache() override;

    const QList<Item>& items() const { return m_items; } // newest first
    const std::optional<QString>& cameraModel() const { return m_cameraModel; }
    const QHash<QString, QImage>& images() const { return m_images; } // by thumbnail path
    const QString& dir() const { return m_dir; }
    // The loaded thumbnail of an item; null when none.
    QImage image(const Item& item) const;

    // A photo the FTP server has put in place (`ip` is the sender).
    void noteReceived(const QString& path, const std::optional<QString>& ip);


    // Blocks until every queued job has run (shutdown and tests).
    void drain();

signals:
    // An identity read from a photo of a camera on the network.
    void identityRead(const QString& ip, const std::optional<QString>& model, const std::optional<QString>& serial);
    void changed();

private:
    void insert(const Item& item);
    void forget(const Item& item);
    void finish(const Item& item, const std::optional<QString>& file, const QImage& image,
                const std::optional<QString>& model, const std::optional<QString>& serial);
    void loadImages(const QStringList& files);

    const QString m_dir;
    const std::function<QDateTime()> m_now;
    QList<Item> m_items;
    std::optional<QString> m_cameraModel;
    QHash<QString, QImage> m_images;
    QThreadPool m_queue;
};

#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// Event cover pictures from the gallery site. Answers at once from memory;
// a missing cover is downloaded (one request per address at a time, not
// again within 60 seconds of a failure) and announced with changed(). The
// request carries no studio key or other credentials. Holds at most 21
// covers: the map is emptied before a 22nd is stored. Main thread.
class CoverStore : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = 20;
    static constexpr qint64 retrySecs = 60;

    CoverStore(QNetworkAccessManager& network, std::function<QDateTime()> now, QObject* parent = nullptr);

    // The cover at `url`; null while it is not loaded.
    QImage image(const QUrl& url);
    qsizetype size() const { return m_images.size(); }

signals:
    void changed();

private:
    void store(const QString& key, const QImage& picture);

    QNetworkAccessManager& m_network;
    const std::function<QDateTime()> m_now;
    QHash<QString, QImage> m_images;
    QSet<QString> m_inflight;
    QHash<QString, QDateTime> m_failedAt;
};

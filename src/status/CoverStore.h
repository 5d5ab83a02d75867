#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>

// What the download of a cover gave: the HTTP status (0 without a reply)
// and the body.
struct CoverReply {
    int status = 0;
    QByteArray body;

    bool operator==(const CoverReply&) const = default;
};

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

    // Downloads `url` with a plain GET (no credentials), following redirects
    // that are no less safe, and calls `done` on the main thread.
    using Fetch = std::function<void(const QUrl& url, std::function<void(CoverReply)> done)>;

    CoverStore(Fetch fetch, std::function<QDateTime()> now, QObject* parent = nullptr);

    // The cover at `url`; null while it is not loaded.
    QImage image(const QUrl& url);
    qsizetype size() const { return m_images.size(); }

signals:
    void changed();

private:
    void store(const QString& key, const QImage& picture);

    const Fetch m_fetch;
    const std::function<QDateTime()> m_now;
    QHash<QString, QImage> m_images;
    QSet<QString> m_inflight;
    QHash<QString, QDateTime> m_failedAt;
};

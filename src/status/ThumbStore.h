#pragma once

#include "core/Upload.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>

// Small pictures of sent photos for the pages that list them. Answers at
// once from memory; a missing picture is loaded in the background (at most
// once per photo in 30 seconds) and announced with changed(). Holds at most
// 40 pictures, dropping the one used least recently. Main thread.
class ThumbStore : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = 40;
    static constexpr qint64 retrySecs = 30;
    static constexpr int maxPixel = 320;

    using Load = std::function<QImage(const QStringList& paths, int maxPixel)>;

    explicit ThumbStore(std::function<QDateTime()> now, Load load = {}, QObject* parent = nullptr);

    // The picture of a sent photo; null while it is not loaded.
    QImage image(const Upload& upload, const QStringList& sources);
    static QString key(const Upload& upload, const QStringList& sources);
    qsizetype size() const { return m_images.size(); }

signals:
    void changed();

private:
    void put(const QString& key, const QImage& image);

    const std::function<QDateTime()> m_now;
    const Load m_load;
    QCache<QString, QImage> m_images{limit};
    QHash<QString, QDateTime> m_tried; // loads of pictures not held, by when they were started
};

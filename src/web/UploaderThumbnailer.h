#pragma once

#include "web/ThumbMaker.h"
#include "web/UploaderRecords.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QThreadPool;

// The thumbnails of the photos: the one beside a photo ("thumbs/<name>") when
// it is small enough and not older than the photo, otherwise one made in
// memory at quality 70, or 50 when that is too large.
// The making runs on the pool, so it can go on while the photo is sent. It
// also counts the failures of a photo's thumbnail: the third one gives up.
// Used on the uploader's thread; the futures finish on the pool.
class UploaderThumbnailer {
public:
    static constexpr int edge = 480;           // longest edge of a made thumbnail, pixels
    static constexpr qint64 maxBytes = 409600; // largest thumbnail reused, or sent as first made

    // A thumbnail's bytes; `mayShrink` is false when it was made smaller already.
    struct Thumb {
        QByteArray data;
        bool mayShrink = true;
    };

    UploaderThumbnailer(std::shared_ptr<const ThumbMaker> maker, QThreadPool& pool);

    // The thumbnail of `file`; nothing when it could be neither reused nor made.
    QFuture<std::optional<Thumb>> prepare(const LocalFile& file) const;
    // A thumbnail made at the smaller quality (the back end found the first too large).
    QFuture<std::optional<QByteArray>> smaller(const LocalFile& file) const;

    // Counts a failure of this version's thumbnail; true on the third, which
    // starts the count over.
    bool giveUp(const QString& code, const LocalFile& file);

private:
    const std::shared_ptr<const ThumbMaker> m_maker;
    QThreadPool& m_pool;
    QHash<QString, int> m_failures;
};

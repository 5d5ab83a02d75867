#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Makes the small JPEG shown in the gallery's grid: the photo is decoded
// once and encoded in memory, at a lower quality again when the first is too
// large. Called on worker threads, several at once: implementations must be
// thread-safe.
class ThumbMaker {
public:
    virtual ~ThumbMaker() = default;

    // The photo at `src`, upright and at most `maxEdge` pixels on its long
    // edge; null when it cannot be read.
    virtual QImage decode(const QString& src, int maxEdge) const = 0;
    // `image` as a JPEG of `quality`; empty when it cannot be encoded.
    virtual QByteArray encode(const QImage& image, int quality) const = 0;
};

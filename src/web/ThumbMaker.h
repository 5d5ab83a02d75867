#pragma once

#include <QString>

// Makes the small JPEG shown in the gallery's grid. Called on worker threads,
// several at once: implementations must be thread-safe.
class ThumbMaker {
public:
    virtual ~ThumbMaker() = default;

    // Writes a JPEG of `src` at most `maxEdge` pixels on its long edge with
    // JPEG quality `quality` to `dst`, replacing any file there; true when
    // `dst` then exists and is not empty.
    virtual bool make(const QString& src, const QString& dst, int maxEdge, int quality) const = 0;
};

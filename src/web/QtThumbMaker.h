#pragma once

#include "web/ThumbMaker.h"

// Makes thumbnails in-process: the JPEG decoder scales while it decodes (the
// fast path for large photos), the camera's orientation is applied, and the
// result is written as a baseline JPEG without metadata. Thread-safe.
class QtThumbMaker : public ThumbMaker {
public:
    bool make(const QString& src, const QString& dst, int maxEdge, int quality) const override;
};

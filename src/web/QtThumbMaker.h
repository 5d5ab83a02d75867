#pragma once

#include "web/ThumbMaker.h"

// Makes thumbnails in-process: the JPEG decoder scales while it decodes (the
// fast path for large photos), the camera's orientation is applied, and the
// result is encoded as a baseline JPEG without metadata. Thread-safe.
class QtThumbMaker : public ThumbMaker {
public:
    QImage decode(const QString& src, int maxEdge) const override;
    QByteArray encode(const QImage& image, int quality) const override;
};

/*
 * Hands thumbnail decoding and encoding to PhotoImage and turns its missing results into a null
 * image or an empty byte array.
 */
#include "web/QtThumbMaker.h"

#include "ftp/PhotoImage.h"

QImage QtThumbMaker::decode(const QString& src, int maxEdge) const
{
    if (maxEdge < 1)
        return {};
    const std::optional<PhotoImage::Loaded> loaded = PhotoImage::loadUpright(src, maxEdge);
    return loaded ? loaded->image : QImage();
}

QByteArray QtThumbMaker::encode(const QImage& image, int quality) const
{
    return PhotoImage::jpeg(image, quality).value_or(QByteArray());
}

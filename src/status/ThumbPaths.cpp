/*
 * Lists the places where a sent photo may lie on disk and decodes the first that yields a picture,
 * so the order from candidates() decides that small copies are tried before full photos.
 */
#include "status/ThumbPaths.h"

#include <QFileInfo>
#include <QImageReader>

namespace ThumbPaths {

QStringList candidates(const Upload& upload, const QStringList& sources)
{
    QStringList paths;
    for (const QString& s : sources)
        paths.append(s + u'/' + upload.folder + QStringLiteral("/thumbs/") + upload.name);
    for (const QString& s : sources)
        paths.append(s + u'/' + upload.folder + u'/' + upload.name);
    return paths;
}

QImage load(const QStringList& paths, int maxPixel)
{
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Has to be set before read(). With a limit of 320, 6000 x 4000 becomes 320 x 213, while
        // 300 x 200 or an unknown size is left alone.
        if (size.isValid() && std::max(size.width(), size.height()) > maxPixel)
            reader.setScaledSize(size.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace ThumbPaths

#include "ftp/PhotoImage.h"

#include "ftp/HeifImage.h"

#include <QImageReader>

namespace PhotoImage {

QSize fitted(QSize size, int edge)
{
    const int longest = qMax(size.width(), size.height());
    if (longest <= edge || longest <= 0)
        return size;
    const double f = double(edge) / longest;
    return QSize(qMax(1, qRound(size.width() * f)), qMax(1, qRound(size.height() * f)));
}

std::optional<Loaded> loadUpright(const QString& path, int maxEdge)
{
    if (HeifImage::isHeif(path)) {
        auto decoded = HeifImage::decode(path);
        if (!decoded)
            return std::nullopt;
        QImage image = decoded->image;
        const QSize target = fitted(image.size(), maxEdge);
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Loaded{image, true, decoded->exif};
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    reader.setScaledSize(fitted(size, maxEdge));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Loaded{image, false, {}};
}

} // namespace PhotoImage

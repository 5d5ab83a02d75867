#include "web/QtThumbMaker.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

bool QtThumbMaker::make(const QString& src, const QString& dst, int maxEdge, int quality) const
{
    QFile::remove(dst);
    if (maxEdge < 1)
        return false;
    QImageReader reader(src);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int longest = std::max(size.width(), size.height());
    if (size.isValid() && longest > maxEdge) {
        const double scale = double(maxEdge) / longest;
        reader.setScaledSize(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return false;
    if (std::max(image.width(), image.height()) > maxEdge)
        image = image.scaled(maxEdge, maxEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImageWriter writer(dst, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        QFile::remove(dst);
        return false;
    }
    return QFileInfo(dst).size() > 0;
}

#pragma once

#include <QColor>

class QWidget;

// The FTP page's own colours on top of the kit's, in the light or dark look
// of the widget that paints: links, value-tile fills, the help strip, the
// square icon buttons and the background behind photos. Camera colours are
// the kit's (CamTile).
struct FTPPalette {
    QColor link;
    QColor tile;
    QColor strip;
    QColor ibtn;
    QColor photoBG;

    static FTPPalette of(const QWidget* widget);
    static FTPPalette forLook(bool dark);
};

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// QR codes of links (error correction level M): an image for the screen, PNG
// data for saving, and a proposed file name. A failure gives a null image or
// empty data.
namespace QRCode {

// The code's modules as `scale` × `scale` pixel squares, without a margin.
QImage matrix(const QString& text, int scale = 1);
// The code on white with a margin of 4 modules, modules of whole pixels as
// large as fit in `size` (at least one pixel each).
QByteArray png(const QString& text, int size = 1024);
// "QR-" + the title with "/" and ":" made "-" + ".png"; "QR-งาน.png" for a blank title.
QString fileName(const QString& title);

} // namespace QRCode

/*
 * Picks the five page colours for a light or dark look; the widget decides only which look
 * applies.
 */
#include "ui/ftppage/FTPPalette.h"

#include "ui/kit/Palette.h"

namespace {

QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

} // namespace

FTPPalette FTPPalette::forLook(bool dark)
{
    // The values fill the struct by position: link, tile, strip, ibtn, photoBG, so reordering the
    // fields would swap colours without a compile error.
    if (dark)
        return {QColor::fromRgbF(0.42f, 0.71f, 1.0f), grey(0, 0.20), grey(0, 0.14), grey(1, 0.06), grey(0.07, 1)};
    return {QColor(0, 122, 255), grey(0, 0.025), grey(0, 0.03), grey(0, 0.04), grey(0.90, 1)};
}

FTPPalette FTPPalette::of(const QWidget* widget)
{
    return forLook(Palette::of(widget).dark);
}

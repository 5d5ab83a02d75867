/*
 * Supplies the sizes and colours for the base button; the accent is looked up on each call to
 * look(), not stored.
 */
#include "ui/ftppage/FTPButton.h"

#include "ui/kit/Palette.h"

FTPButton::FTPButton(const QString& symbol, const QString& text, QWidget* parent)
    : KitButton(symbol, text, parent)
{
}

KitButton::Look FTPButton::look() const
{
    Look l;
    l.height = 52;
    l.margin = 30;
    l.radius = 12;
    l.fill = Palette::of(this).accent;
    l.ink = Qt::white;
    l.textPoints = 17;
    l.weight = QFont::DemiBold;
    l.iconPoints = 19;
    l.gap = 10;
    l.pressed = 0.8;
    return l;
}

#include "ui/kit/WarnButton.h"

#include "ui/kit/Palette.h"

WarnButton::WarnButton(const QString& symbol, const QString& text, QWidget* parent)
    : KitButton(symbol, text, parent)
{
}

KitButton::Look WarnButton::look() const
{
    Look l;
    l.height = 32;
    l.margin = 14;
    l.radius = 8;
    l.fill = Palette::orange();
    l.ink = QColor(0, 0, 0, 217);
    l.textPoints = 14;
    l.weight = QFont::DemiBold;
    return l;
}

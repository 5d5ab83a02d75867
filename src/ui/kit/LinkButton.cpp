/*
 * Supplies the look of a button with neither fill nor border, switching on whether its text is
 * empty: text takes its size and weight from the text style, a lone symbol from the point size
 * stored by the factory.
 */
#include "ui/kit/LinkButton.h"

#include "ui/kit/Palette.h"

LinkButton::LinkButton(const QString& text, UIText style, QWidget* parent)
    : KitButton(QString(), text, parent)
    , m_style(style)
{
}

LinkButton* LinkButton::icon(const QString& symbol, double points, QWidget* parent)
{
    auto* button = new LinkButton(QString(), UIText::body, parent);
    button->m_points = points;
    button->setSymbol(symbol);
    return button;
}

KitButton::Look LinkButton::look() const
{
    const Palette pal = Palette::of(this);
    Look l;
    l.textPoints = KitFont::base(m_style);
    l.weight = KitFont::weight(m_style);
    l.pressed = 0.6;
    if (text().isEmpty()) {
        // A symbol alone, in a square a fifth larger than the symbol.
        l.iconPoints = m_points;
        // A 20-point symbol gets height 24 and margin 2, so 2 + 20 + 2 fills the square's width
        // too.
        l.height = m_points * 1.2;
        l.margin = m_points * 0.1;
        l.ink = pal.secondary;
    } else {
        l.ink = pal.accent;
    }
    return l;
}

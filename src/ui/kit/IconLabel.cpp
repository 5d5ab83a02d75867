/*
 * Draws a symbol by writing its ligature name in the icon font, centred in the widget. A new
 * symbol or colour only needs a repaint, while the box width and the scale feed sizeHint() and so
 * call updateGeometry(). The colour is worked out at each paint, so it follows the palette.
 */
#include "ui/kit/IconLabel.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

IconLabel::IconLabel(const QString& symbol, double points, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_points(points)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void IconLabel::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    update();
}

void IconLabel::setColor(const std::optional<QColor>& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void IconLabel::setSecondary(bool on)
{
    m_secondary = on;
    update();
}

void IconLabel::setTertiary(bool on)
{
    m_tertiary = on;
    update();
}

// A fixed colour wins over both flags, and tertiary wins over secondary when both are on.
QColor IconLabel::shownColor() const
{
    const Palette look = Palette::of(this);
    if (m_color)
        return *m_color;
    return m_tertiary ? look.tertiary : m_secondary ? look.secondary : look.text;
}

void IconLabel::setBoxWidth(double points)
{
    m_box = points;
    updateGeometry();
}

QSize IconLabel::sizeHint() const
{
    // Leaves 15 % of room for the glyph: 16 points at scale 1 give 18.4, rounded up to 19.
    const int side = static_cast<int>(std::ceil(m_points * m_scale * 1.15));
    const int width = m_box > 0 ? static_cast<int>(std::ceil(m_box * m_scale)) : side;
    // A box set narrower than the icon is widened to the icon's side.
    return {std::max(width, side), side};
}

void IconLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(KitFont::icons(m_points, m_scale));
    p.setPen(shownColor());
    p.drawText(rect(), Qt::AlignCenter, Icons::material(m_symbol));
}

/*
 * Paints a rounded tile with a centred glyph in one of three looks. The widget's size depends only
 * on m_size and the scale, so set() and setLook() just repaint, while a scale change also calls
 * updateGeometry(). paintEvent() picks the fill, radius, glyph size and ink from m_look.
 */
#include "ui/kit/IconTile.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

IconTile::IconTile(const QString& symbol, const QColor& color, double size, Look look, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
    , m_size(size)
    , m_look(look)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void IconTile::set(const QString& symbol, const QColor& color)
{
    if (m_symbol == symbol && m_color == color)
        return;
    m_symbol = symbol;
    m_color = color;
    update();
}

void IconTile::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

QSize IconTile::sizeHint() const
{
    const int side = static_cast<int>(std::round(m_size * m_scale));
    return {side, side};
}

void IconTile::paintEvent(QPaintEvent*)
{
    const bool solid = m_look == Look::solid;
    const QRectF box(0, 0, m_size * m_scale, m_size * m_scale);
    // A tile of size 40 at scale 1 gets a radius of 9.6 when solid and 10.8 otherwise.
    const double radius = m_size * (solid ? 0.24 : 0.27) * m_scale;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (solid) {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        // The top is 15 % brighter and the bottom is divided by 1.08, so the given colour lies
        // between them.
        gradient.setColorAt(0, m_color.lighter(115));
        gradient.setColorAt(1, m_color.darker(108));
        p.setBrush(gradient);
    } else if (m_look == Look::plain) {
        p.setBrush(Palette::of(this).well);
    } else {
        p.setBrush(Palette::alpha(m_color, 0.14));
    }
    p.drawRoundedRect(box, radius, radius);
    p.setFont(KitFont::icons(m_size * (solid ? 0.5 : 0.56), m_scale));
    // Text is drawn with the pen, which was switched off above to keep the tile free of an
    // outline.
    p.setPen(solid ? QColor(Qt::white) : m_look == Look::plain ? Palette::of(this).secondary : m_color);
    p.drawText(box, Qt::AlignCenter, Icons::material(m_symbol));
}

/*
 * Paints a circle in a health state's colour or a given one; setState() goes through setColor(),
 * which repaints only when the colour differs.
 */
#include "ui/kit/Dot.h"

#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

Dot::Dot(Health::State state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_color(Palette::health(state))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void Dot::setState(Health::State state)
{
    m_state = state;
    setColor(Palette::health(state));
}

// Leaves m_state alone, so state() still returns the last health state set.
void Dot::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QSize Dot::sizeHint() const
{
    // The 3-wide ring straddles the circle's edge, 1.5 outside on each side: at scale 1.25 the
    // side is 10 + 3 = 13.
    const int side = static_cast<int>(std::ceil(8 * m_scale + 3));
    return {side, side};
}

void Dot::paintEvent(QPaintEvent*)
{
    const double d = 8 * m_scale;
    const QRectF circle((width() - d) / 2, (height() - d) / 2, d, d);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::alpha(m_color, 0.25), 3));
    p.setBrush(m_color);
    p.drawEllipse(circle);
}

/*
 * Paints a rounded track with a coloured fill over it; set() stores new values and asks for a
 * repaint.
 */
#include "ui/kit/ThinBar.h"

#include "ui/kit/Palette.h"

#include <QPainter>

#include <cmath>

ThinBar::ThinBar(double fraction, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_fraction(fraction)
    , m_color(color)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThinBar::set(double fraction, const QColor& color)
{
    m_fraction = fraction;
    m_color = color;
    update();
}

double ThinBar::fillWidth(double fraction, double width)
{
    // NaN is caught first because its comparisons are all false and clamp would pass it on.
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // In a bar 200 wide, 0.5 gives 100, while 0.01 gives 2 and is raised to 6, a full dot at
    // corner radius 3. A fraction of 0 shows that dot too.
    return std::max(6.0, width * f);
}

void ThinBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::of(this).well);
    p.drawRoundedRect(QRectF(rect()), 3, 3);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(0, 0, fillWidth(m_fraction, width()), height()), 3, 3);
}

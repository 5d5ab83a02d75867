/*
 * Draws a small level meter, sized by the scale factor and repainted whenever the level or colour
 * is set.
 */
#include "ui/overview/SignalBars.h"

#include "ui/kit/Boxes.h"

#include <cmath>

SignalBars::SignalBars(QWidget* parent)
    : QWidget(parent)
{
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        // Four bars of 3 and three gaps of 2 make 18; at factor 1.25 that is 22.5, rounded up to
        // 23 so the last bar isn't cut.
        setFixedSize(static_cast<int>(std::ceil(4 * 3 * s + 3 * 2 * s)), static_cast<int>(std::ceil(14 * s)));
        update();
    });
}

void SignalBars::set(int level, const QColor& color)
{
    // A level of 7 becomes 4 and -1 becomes 0.
    m_level = std::clamp(level, 0, 4);
    m_color = color;
    update();
}

void SignalBars::paintEvent(QPaintEvent*)
{
    static constexpr double heights[] = {4, 7, 10, 14};
    const QColor dim = Palette::alpha(Palette::of(this).text, 0.18);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const double h = heights[i] * m_scale;
        p.setBrush(i < m_level ? m_color : dim);
        // The step of 5 is a bar plus its gap, and y counts up from the bottom edge, so the bars
        // share a base line.
        p.drawRoundedRect(QRectF(i * 5 * m_scale, height() - h, 3 * m_scale, h), 1, 1);
    }
}

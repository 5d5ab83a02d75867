/*
 * Draws a horizontal line whose colour and dash pattern follow one ok flag, repainting when the
 * flag changes.
 */
#include "ui/overview/Connector.h"

#include "ui/kit/Palette.h"

#include <QPainter>

Connector::Connector(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(2);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Connector::set(bool ok)
{
    if (m_ok == ok)
        return;
    m_ok = ok;
    update();
}

QColor Connector::color() const
{
    return m_ok ? Palette::alpha(Palette::green(), 0.6) : Palette::alpha(Palette::of(this).secondary, 0.45);
}

void Connector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setMiterLimit(10);
    if (!m_ok)
        pen.setDashPattern({1.5, 2.5}); // 3 drawn, 5 blank at width 2
    p.setPen(pen);
    // The ends are drawn in by 1, half the pen width, so that the round caps stay inside the
    // widget.
    p.drawLine(QPointF(1, 1), QPointF(width() - 1, 1));
}

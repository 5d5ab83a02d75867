/*
 * Paints an antialiased, borderless rounded rectangle over the whole widget, looking up the fill
 * colour on each paint.
 */
#include "ui/kit/Well.h"

#include "ui/kit/Palette.h"

#include <QPainter>

Well::Well(double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
}

void Well::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::of(this).well);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

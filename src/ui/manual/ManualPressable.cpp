/*
 * Paints only the background of a button; its content is child widgets, which Qt draws on top.
 * Height for width is switched on so that wrapped text inside can make the button taller.
 */
#include "ui/manual/ManualPressable.h"

#include <QPainter>

ManualPressable::ManualPressable(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ManualPressable::setFill(const std::optional<QColor>& fill, double radius)
{
    // Setting the same look again causes no repaint.
    if (m_fill == fill && m_radius == radius)
        return;
    m_fill = fill;
    m_radius = radius;
    update();
}

void ManualPressable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_fill) {
        p.setBrush(*m_fill);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    // The pressed tint is a grey at 40 of 255 opacity laid over the fill, and it shows even when
    // no fill is set.
    if (isDown()) {
        p.setBrush(QColor(128, 128, 128, 40));
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
}

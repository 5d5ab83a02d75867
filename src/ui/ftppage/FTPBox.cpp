/*
 * Draws the box from colour functions that are called at each paint, so setters only store the
 * function and ask for a repaint.
 */
#include "ui/ftppage/FTPBox.h"

#include "ui/kit/UIScale.h"

#include <QPainter>
#include <QPainterPath>

FTPBox::FTPBox(double radius, Colour fill, Colour border, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
{
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        update();
    });
}

void FTPBox::setFill(Colour fill)
{
    m_fill = std::move(fill);
    update();
}

void FTPBox::setBorder(Colour border)
{
    m_border = std::move(border);
    update();
}

void FTPBox::paint(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& border)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    if (border.isValid() && border.alpha() > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(border, 1));
        // A 1-wide pen reaches 0.5 to either side of its path, so the path moves in by 0.5 and
        // radius 12 becomes 11.5; max() keeps radius 0 from going negative.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(inner, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
    }
}

void FTPBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // An empty border function gives an invalid colour, which paint() skips.
    paint(p, QRectF(rect()), m_radius * m_scale, m_fill ? m_fill(this) : QColor(Qt::transparent),
          m_border ? m_border(this) : QColor());
}

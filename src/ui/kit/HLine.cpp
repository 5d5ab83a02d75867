/*
 * Paints a 1-thick rule by fixing one dimension and letting the other expand; without a set
 * colour, each paint looks up the palette's hairline afresh.
 */
#include "ui/kit/HLine.h"

#include "ui/kit/Palette.h"

#include <QPainter>

HLine::HLine(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

// An empty optional goes back to the palette's colour.
void HLine::setColor(const std::optional<QColor>& color)
{
    m_color = color;
    update();
}

void HLine::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_color ? *m_color : Palette::of(this).hairline);
}

/*
 * Paints a filled circle with a number or an icon on it. Each paint and each text() call asks the
 * m_style callback for a new Look, so colours and symbol are not stored here. The UIScale watcher
 * keeps m_scale and the fixed size in step.
 */
#include "ui/kit/StepBadge.h"

#include "ui/kit/Icons.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

StepBadge::StepBadge(int number, double diameter, Style style, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_diameter(diameter)
    , m_style(std::move(style))
{
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        // Rounded once and used for both sides, so the ellipse stays a circle: 22 points at a
        // scale of 1.25 give 27.5, hence 28.
        const int side = static_cast<int>(std::lround(m_diameter * s));
        setFixedSize(side, side);
        update();
    });
}

void StepBadge::setNumber(int number)
{
    if (m_number == number)
        return;
    m_number = number;
    update();
}

void StepBadge::setStyle(Style style)
{
    m_style = std::move(style);
    update();
}

QString StepBadge::text() const
{
    const Look l = look();
    return l.symbol.isEmpty() ? QString::number(m_number) : l.symbol;
}

void StepBadge::paintEvent(QPaintEvent*)
{
    const Look l = look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(l.fill);
    p.drawEllipse(QRectF(rect()));
    p.setPen(l.ink);
    if (!l.symbol.isEmpty()) {
        // Symbols of the icon font look a little smaller than text of the
        // same size.
        p.setFont(KitFont::icons(l.points * 1.18, m_scale));
        p.drawText(rect(), Qt::AlignCenter, Icons::material(l.symbol));
        return;
    }
    p.setFont(KitFont::sized(l.points, m_scale, l.weight, l.design));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}

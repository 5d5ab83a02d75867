/*
 * Paints the join between two neighbouring stations from their two states alone. set() keeps the
 * states and asks for a repaint; colour and dash are worked out again at each paint, so they can't
 * fall out of step with the states.
 */
#include "ui/overview/RouteLink.h"

#include "ui/kit/Palette.h"

#include <QPainter>

RouteLink::RouteLink(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(2);
    setMinimumWidth(0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteLink::set(const RouteNode& from, const RouteNode& to)
{
    if (m_from == from.state && m_to == to.state)
        return;
    m_from = from.state;
    m_to = to.state;
    update();
}

QColor RouteLink::colorOf(Health::State a, Health::State b)
{
    using S = Health::State;
    // Tested from worst to mildest: bad with warn gives red, ok with unknown gives gray.
    if (a == S::bad || b == S::bad)
        return Palette::red();
    if (a == S::warn || b == S::warn)
        return Palette::orange();
    if (a == S::unknown || b == S::unknown)
        return Palette::gray();
    return Palette::green();
}

QColor RouteLink::color() const
{
    return colorOf(m_from, m_to);
}

bool RouteLink::flows() const
{
    return m_from == Health::State::ok && m_to == Health::State::ok;
}

void RouteLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Palette::alpha(color(), flows() ? 0.6 : 0.8), 2);
    // Round caps would lengthen each dash by 1 at both ends, leaving 3 of the 5 blank.
    pen.setCapStyle(flows() ? Qt::RoundCap : Qt::FlatCap);
    if (!flows())
        pen.setDashPattern({3.0, 2.5}); // 6 drawn, 5 blank at width 2
    p.setPen(pen);
    p.drawLine(QPointF(1, 1), QPointF(width() - 1, 1));
}

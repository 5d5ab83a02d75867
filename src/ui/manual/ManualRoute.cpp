/*
 * Turns a topic's stops into the nodes of a route chain and paints the rounded background behind
 * it. The chain sits inside fixed margins, so the background shows around it.
 */
#include "ui/manual/ManualRoute.h"

#include "status/RouteNode.h"
#include "ui/kit/Palette.h"
#include "ui/overview/RouteChain.h"

#include <QHBoxLayout>
#include <QPainter>

ManualRoute::ManualRoute(QWidget* parent)
    : QWidget(parent)
    , m_chain(new RouteChain)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 10, 4, 10);
    row->addWidget(m_chain);
}

void ManualRoute::set(const QList<ManualRouteStop>& stops)
{
    // The same stops again leave the chain untouched. An empty list on a new widget also ends
    // here, as the stored list starts empty.
    if (stops == m_stops)
        return;
    m_stops = stops;
    // Every station of an illustration works.
    QList<RouteNode> nodes;
    for (const ManualRouteStop& stop : stops) {
        RouteNode node;
        node.name = stop.name;
        node.symbol = stop.symbol;
        // Fixed rather than measured: a stop supplies only name, symbol and label.
        node.state = Health::State::ok;
        node.label = stop.label;
        nodes.append(node);
    }
    m_chain->set(nodes);
}

void ManualRoute::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::of(this).well);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

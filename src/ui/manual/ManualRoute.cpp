#include "ui/manual/ManualRoute.h"

#include "status/RouteNode.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"
#include "ui/overview/RouteLink.h"
#include "ui/overview/RouteStep.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

ManualRoute::ManualRoute(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(4, 10, 4, 10);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        m_row->setSpacing(static_cast<int>(std::lround(10 * s)));
        update();
    });
}

void ManualRoute::set(const QList<ManualRouteStop>& stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    while (m_steps.size() < stops.size()) {
        auto* step = new RouteStep([] {});
        m_steps.append(step);
        m_row->addWidget(step, 1, Qt::AlignTop);
    }
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        m_steps[i]->setVisible(i < stops.size());
        if (i < stops.size()) {
            const ManualRouteStop& stop = stops[i];
            RouteNode node;
            node.name = stop.name;
            node.symbol = stop.symbol;
            node.state = Health::State::ok;
            node.label = stop.label;
            m_steps[i]->set(node, true);
        }
    }
    update();
}

void ManualRoute::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::of(this).well);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // Lines between the stations' discs (a disc is 46 points across at the
    // top of its column, drawn in a 52-point box centred in the column).
    const double s = m_scale;
    p.setPen(QPen(RouteLink::colorOf(Health::State::ok, Health::State::ok), 2));
    for (qsizetype i = 1; i < m_stops.size() && i < m_steps.size(); ++i) {
        const QRect a = m_steps[i - 1]->geometry();
        const QRect b = m_steps[i]->geometry();
        const double y = a.top() + 23 * s;
        const double from = a.center().x() + 20 * s + 6 * s;
        const double to = b.center().x() - 26 * s - 6 * s;
        if (to > from)
            p.drawLine(QPointF(from, y), QPointF(to, y));
    }
}

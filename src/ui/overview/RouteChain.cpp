#include "ui/overview/RouteChain.h"

#include "ui/kit/Boxes.h"
#include "ui/overview/Connector.h"
#include "ui/overview/RouteNodeView.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {
// A connector is at least this wide and reaches this far under each side.
constexpr double kLeast = 12;
constexpr double kUnder = 32;
// The narrowest a station may become when the row is short of room.
constexpr double kNarrowest = 70;
} // namespace

RouteChain::RouteChain(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        // Once the stations have taken their own new sizes.
        QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
    });
}

void RouteChain::set(const QList<RouteNode>& nodes)
{
    if (nodes == m_nodes)
        return;
    m_nodes = nodes;
    while (m_views.size() < nodes.size()) {
        if (!m_views.isEmpty()) {
            auto* line = new Connector(this);
            line->lower();
            m_connectors.append(line);
        }
        m_views.append(new RouteNodeView(this));
    }
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        const bool on = i < nodes.size();
        m_views[i]->setVisible(on);
        if (on)
            m_views[i]->set(nodes[i]);
        if (i >= 1) {
            Connector* line = m_connectors[i - 1];
            line->setVisible(on);
            if (on)
                line->set(nodes[i - 1].state == Health::State::ok && nodes[i].state == Health::State::ok);
        }
    }
    updateGeometry();
    place();
}

QList<RouteNodeView*> RouteChain::views() const
{
    return m_views.mid(0, m_nodes.size());
}

QList<Connector*> RouteChain::connectors() const
{
    return m_connectors.mid(0, std::max<qsizetype>(m_nodes.size() - 1, 0));
}

QSize RouteChain::minimumSizeHint() const
{
    const qsizetype n = m_nodes.size();
    if (n == 0)
        return {0, 0};
    // Stations may give up some of their 110 points in a narrow column.
    const int width = int(n) * Boxes::px(kNarrowest, m_scale) + int(n - 1) * Boxes::px(kLeast, m_scale);
    return {width, heightForWidth(width)};
}

QSize RouteChain::sizeHint() const
{
    const qsizetype n = m_nodes.size();
    if (n == 0)
        return {0, 0};
    const int width = int(n) * Boxes::px(110, m_scale) + int(n - 1) * Boxes::px(kLeast, m_scale);
    return {width, heightForWidth(width)};
}

bool RouteChain::hasHeightForWidth() const
{
    return true;
}

int RouteChain::heightForWidth(int width) const
{
    const int node = nodeWidth(width);
    const int row = nameRow(node);
    int height = 0;
    for (qsizetype i = 0; i < m_nodes.size(); ++i)
        height = std::max(height, m_views[i]->heightFor(node, row));
    return height;
}

int RouteChain::nameRow(int node) const
{
    int row = 0;
    for (qsizetype i = 0; i < m_nodes.size(); ++i)
        row = std::max(row, m_views[i]->nameHeight(node));
    return row;
}

int RouteChain::nodeWidth(int width) const
{
    const qsizetype n = std::max<qsizetype>(m_nodes.size(), 1);
    const double s = m_scale;
    return std::clamp(int((width - (n - 1) * Boxes::px(kLeast, s)) / n), Boxes::px(kNarrowest, s), Boxes::px(110, s));
}

void RouteChain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void RouteChain::place()
{
    // Stations keep their width; the connectors share what is left, each at
    // least 12 wide, and reach 32 under the stations on both sides at the
    // height of the discs' centres.
    const qsizetype n = m_nodes.size();
    if (n == 0)
        return;
    const double s = m_scale;
    const int node = nodeWidth(width());
    const double gap = n > 1 ? std::max(double(Boxes::px(kLeast, s)), double(width() - n * node) / double(n - 1)) : 0;
    // Under the stations, up to 1 point short of their discs' edge.
    const int under = std::min(int(kUnder * s), int(node / 2.0 - 23 * s));
    const int row = nameRow(node);
    for (qsizetype i = 0; i < n; ++i) {
        const int x = int(std::lround(i * (node + gap)));
        m_views[i]->setGeometry(x, 0, node, height());
        m_views[i]->setNameHeight(row);
        if (i >= 1) {
            const int from = int(std::lround((i - 1) * (node + gap))) + node - under;
            m_connectors[i - 1]->setGeometry(from, int(std::lround((RouteNodeView::discCentre - 1) * s)),
                                             x + under - from, 2);
            m_connectors[i - 1]->lower();
        }
    }
}

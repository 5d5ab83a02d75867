#pragma once

#include "status/RouteNode.h"

#include <QList>
#include <QWidget>

class Connector;
class RouteNodeView;

// A manual diagram of a photo route: one calm station view per node in a row,
// joined by connectors that run between the stations' discs, under them. In
// a short row the stations narrow, and the chain grows as tall as their
// wrapped texts need.
class RouteChain : public QWidget {
    Q_OBJECT
public:
    explicit RouteChain(QWidget* parent = nullptr);
    void set(const QList<RouteNode>& nodes);

    QList<RouteNodeView*> views() const;
    QList<Connector*> connectors() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // A station's width in a chain `width` wide.
    int nodeWidth(int width) const;
    // The tallest name of the stations `node` wide.
    int nameRow(int node) const;

    QList<RouteNode> m_nodes;
    QList<RouteNodeView*> m_views;
    QList<Connector*> m_connectors;
    double m_scale = 1;
};

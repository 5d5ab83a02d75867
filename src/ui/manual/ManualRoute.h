#pragma once

#include "tools/manual/ManualTopic.h"

#include <QList>
#include <QWidget>

class RouteChain;

// A fixed route illustration above a topic's blocks: the topic's stations,
// all working, as a calm route diagram on a rounded well.
class ManualRoute : public QWidget {
    Q_OBJECT
public:
    explicit ManualRoute(QWidget* parent = nullptr);

    void set(const QList<ManualRouteStop>& stops);
    RouteChain* chain() const { return m_chain; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteChain* m_chain;
    QList<ManualRouteStop> m_stops;
};

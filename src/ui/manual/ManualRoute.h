#pragma once

#include "tools/manual/ManualTopic.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class RouteStep;

// A fixed route illustration above a topic's blocks: the stations of the
// overview's route, all working, in equal columns joined by green lines,
// on a rounded well.
class ManualRoute : public QWidget {
    Q_OBJECT
public:
    explicit ManualRoute(QWidget* parent = nullptr);

    void set(const QList<ManualRouteStop>& stops);
    const QList<RouteStep*>& steps() const { return m_steps; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    QList<RouteStep*> m_steps;
    QList<ManualRouteStop> m_stops;
    double m_scale = 1;
};

#pragma once

#include "status/RouteNode.h"

#include <QWidget>

// The line between two stations of the route band, 2 points high: solid
// green while both are ok, else dashed in the colour of the worse state.
class RouteLink : public QWidget {
    Q_OBJECT
public:
    explicit RouteLink(QWidget* parent = nullptr);
    void set(const RouteNode& from, const RouteNode& to);
    QColor color() const;
    bool flows() const;

    static QColor colorOf(Health::State a, Health::State b);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Health::State m_from = Health::State::unknown;
    Health::State m_to = Health::State::unknown;
};

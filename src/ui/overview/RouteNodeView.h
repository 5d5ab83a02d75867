#pragma once

#include "status/RouteNode.h"

#include <QWidget>

class StateBadge;
class TextLabel;

// One station of a manual diagram, calm: a neutral disc with the station's
// symbol and the badge of its state, the name and the short label under it,
// centred in a column 110 points wide (the chain may narrow it). No tint,
// detail or fix link.
class RouteNodeView : public QWidget {
    Q_OBJECT
public:
    explicit RouteNodeView(QWidget* parent = nullptr);
    void set(const RouteNode& node);
    const RouteNode& node() const { return m_node; }
    TextLabel* label() const { return m_label; }
    StateBadge* badge() const { return m_badge; }

    // The disc's centre, 22 points below the view's top.
    static constexpr double discCentre = 22;

private:
    class Disc;

    RouteNode m_node;
    Disc* m_disc;
    StateBadge* m_badge;
    TextLabel* m_name;
    TextLabel* m_label;
};

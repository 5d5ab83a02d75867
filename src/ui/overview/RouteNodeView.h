#pragma once

#include "status/RouteNode.h"

#include <QWidget>

class QSpacerItem;
class StateBadge;
class TextLabel;

// One station of a manual diagram, calm: a neutral disc with the station's
// symbol and the badge of its state, the name and the short label under it,
// centred in a column 110 points wide (the chain may narrow it). A name or
// label too long for the column goes on to a further line rather than being
// cut. No tint, detail or fix link.
class RouteNodeView : public QWidget {
    Q_OBJECT
public:
    explicit RouteNodeView(QWidget* parent = nullptr);
    void set(const RouteNode& node);
    const RouteNode& node() const { return m_node; }
    TextLabel* name() const { return m_name; }
    TextLabel* label() const { return m_label; }
    // The name's height at `width`; the view's height at `width` with its
    // name `nameHeight` high. The chain gives every name the tallest one's
    // height, so that the labels start on one line.
    int nameHeight(int width) const;
    int heightFor(int width, int nameHeight) const;
    void setNameHeight(int height);
    StateBadge* badge() const { return m_badge; }

    // The disc's centre, 22 points below the view's top.
    static constexpr double discCentre = 22;
    // Between the disc, the name and the label; fixed.
    static constexpr int spacing = 5;

private:
    class Disc;

    RouteNode m_node;
    Disc* m_disc;
    StateBadge* m_badge;
    TextLabel* m_name;
    TextLabel* m_label;
    // Under the name, the rest of the chain's name row.
    QSpacerItem* m_pad;
};

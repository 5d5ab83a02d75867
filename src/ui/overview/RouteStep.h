#pragma once

#include "status/RouteNode.h"

#include <QWidget>

#include <functional>

class LinkButton;
class QBoxLayout;
class TextLabel;

// One station of the route band: a disc with the station's symbol and a
// state badge, the name, the state label and the detail; a station that
// needs attention is tinted in its state colour and may offer "ดูวิธีแก้".
// Vertical puts the disc above centred texts; else beside them.
class RouteStep : public QWidget {
    Q_OBJECT
public:
    explicit RouteStep(std::function<void()> onFix, QWidget* parent = nullptr);
    void set(const RouteNode& node, bool vertical);
    const RouteNode& node() const { return m_node; }
    LinkButton* fixLink() const { return m_fix; }
    QString detailText() const;

    static QColor color(Health::State state);

private:
    class Disc;

    RouteNode m_node;
    Disc* m_disc;
    QBoxLayout* m_box;
    QBoxLayout* m_texts;
    QBoxLayout* m_detailBox;
    TextLabel* m_name;
    TextLabel* m_label;
    TextLabel* m_warn;
    TextLabel* m_detail;
    TextLabel* m_dotBeforeFix;
    LinkButton* m_fix;
    bool m_vertical = false;
};

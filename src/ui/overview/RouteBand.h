#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"

#include <QWidget>

class ChecklistButton;
class OvPill;
class QBoxLayout;
class QHBoxLayout;
class RouteLink;
class RouteStep;
class TextLabel;

// The hero card's last row: whether a photo gets from the shutter to the
// guests now. A title with the count of stations to fix, the median time
// from shutter to web, the pre-event checklist, and the route's stations
// joined by links: in one row on a wide page, in equal columns with the
// links behind them on a narrow one.
class RouteBand : public QWidget {
    Q_OBJECT
public:
    explicit RouteBand(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool wide);

    // The summary the fix links open the manual with.
    static StatusSummary fixSummary();
    // "N จุดต้องแก้", else "ปกติทุกจุด" unless `noClaim` (an empty route, or a
    // warning elsewhere on the page): then no text.
    static QString pillText(int issues, bool noClaim);

    OvPill* pill() const { return m_pill; }
    QWidget* shutter() const { return m_shutter; }
    TextLabel* shutterValue() const { return m_shutterValue; }
    ChecklistButton* checklist() const { return m_checklist; }
    QList<RouteStep*> steps() const;
    QList<RouteLink*> links() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLinks();
    void fitHeader();

    const OverviewActions& m_actions;
    bool m_wide = true;
    int m_count = 0;
    QBoxLayout* m_header;
    QWidget* m_title;
    QWidget* m_extras;
    TextLabel* m_caption;
    OvPill* m_pill;
    QWidget* m_shutter;
    TextLabel* m_shutterValue;
    QWidget* m_shutterDivider;
    ChecklistButton* m_checklist;
    QWidget* m_stepsArea;
    QHBoxLayout* m_stepsRow;
    QList<RouteStep*> m_steps;
    QList<RouteLink*> m_links;
};

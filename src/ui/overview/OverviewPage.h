#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class ActivityCard;
class AttentionStrip;
class DeleteSoonStrip;
class HeroCard;
class OverviewNotices;
class OvHeader;
class PageScroll;
class QGridLayout;
class QVBoxLayout;
class RecentPhotosCard;
class SystemCard;
class TodayCard;
class TrashStrip;

// The overview tab: one scrolling dashboard of whether photos travel from
// the camera to the guests, what needs attention and what to press. It
// shows one snapshot at a time, updating the widgets it made once, and acts
// only through its actions. Which strips and cards appear, and in which
// arrangement, follows from the snapshot and the page's width.
class OverviewPage : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        bool wide = false;
        double pad = 0;     // side margin
        double content = 0; // the column's width
        double today = 0;   // the today card's width on a wide page
        bool operator==(const Geometry&) const = default;
    };

    explicit OverviewPage(OverviewActions actions = {}, std::function<QDateTime()> clock = &QDateTime::currentDateTime,
                          QWidget* parent = nullptr);
    ~OverviewPage() override;

    void show(const OverviewSnapshot& snap);
    const OverviewSnapshot& shown() const { return m_shown; }

    static bool isWide(double width, double s);
    static Geometry geometry(double width, double s);
    const Geometry& shownGeometry() const { return m_geometry; }

    OvHeader* header() const { return m_header; }
    AttentionStrip* attention() const { return m_attention; }
    QList<TrashStrip*> trashStrips() const;
    QList<DeleteSoonStrip*> deleteSoonStrips() const;
    OverviewNotices* notices() const { return m_notices; }
    HeroCard* hero() const { return m_hero; }
    RecentPhotosCard* recent() const { return m_recent; }
    TodayCard* today() const { return m_today; }
    ActivityCard* activity() const { return m_activity; }
    SystemCard* system() const { return m_system; }

signals:
    // The page came on screen (true) or left it (false).
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void apply(bool force);
    void arrangeLower(const Geometry& g);

    const OverviewActions m_actions;
    OverviewSnapshot m_shown;
    bool m_hasShown = false;
    Geometry m_geometry;
    double m_scale = 0;
    bool m_refitQueued = false;

    PageScroll* m_scroll;
    QWidget* m_columnBox;
    QVBoxLayout* m_column;
    OvHeader* m_header;
    AttentionStrip* m_attention;
    QList<TrashStrip*> m_trash;
    QList<DeleteSoonStrip*> m_soon;
    OverviewNotices* m_notices;
    HeroCard* m_hero;
    QGridLayout* m_lower;
    RecentPhotosCard* m_recent;
    TodayCard* m_today;
    ActivityCard* m_activity;
    SystemCard* m_system;
    int m_lowerForm = -1;
};

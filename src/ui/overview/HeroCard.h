#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

#include <utility>

class HeroCover;
class QAbstractButton;
class QAction;
class IconLabel;
class OvButton;
class OvPill;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QToolButton;
class RouteBand;
class TextLabel;

// The current event's large card: cover, title with the guests' view state,
// the three guest figures, the QR panel and the QR, gallery and slideshow
// buttons; an empty state without a current event. The route band is
// always its last row.
class HeroCard : public Card {
    Q_OBJECT
public:
    struct Layout {
        bool stacked = false;
        double pad = 0;
        double coverW = 0;
        double coverH = 0;
        double qrW = 0; // 0: no QR panel
        bool compactQR = false;
        bool operator==(const Layout&) const = default;
    };

    explicit HeroCard(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool wide, double contentWidth);

    static Layout layout(double contentWidth, double s, bool wide, const QString& ratio);
    // The title before and after the first " · " (else " - "); else the whole title and "".
    static std::pair<QString, QString> splitTitle(const QString& title);

    const Layout& shownLayout() const { return m_layout; }
    RouteBand* route() const { return m_route; }
    HeroCover* cover() const { return m_cover; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* event() const { return m_event; }
    QWidget* qrPanel() const { return m_qrBox; }
    QAbstractButton* qrTile() const;
    OvButton* qrButton() const { return m_qrButton; }
    OvButton* galleryButton() const { return m_gallery; }
    QAbstractButton* slideshowButton() const { return m_slides; }
    QMenu* slideshowMenu() const { return m_menu; }
    OvButton* openWebButton() const { return m_openWeb; }
    QStringList figureTexts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class QRPanel;
    class Figure;

    void place();
    void fitButtons();
    void fitTitle();
    // The figures shrink, down to 0.6 of their size, rather than be cut.
    void fitFigures();
    int infoRoom() const;

    const OverviewActions& m_actions;
    std::optional<OverviewSnapshot::Hero> m_hero;
    Layout m_layout;
    bool m_wide = false;
    double m_contentWidth = 0;
    bool m_stacked = true;
    int m_buttonForm = -1;

    QWidget* m_empty;
    TextLabel* m_emptyTitle;
    TextLabel* m_emptyDetail;
    OvButton* m_openWeb;

    QWidget* m_event;
    QGridLayout* m_grid;
    QWidget* m_coverBox;
    HeroCover* m_cover;
    QWidget* m_info;
    OvPill* m_state;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QWidget* m_dateRow;
    TextLabel* m_date;
    QList<Figure*> m_figures;
    QGridLayout* m_buttons;
    QHBoxLayout* m_figuresRow = nullptr;
    OvButton* m_qrButton;
    OvButton* m_gallery;
    QAbstractButton* m_slides;
    QMenu* m_menu;
    QAction* m_copySlides;
    QWidget* m_qrBox;
    QRPanel* m_qr;
    RouteBand* m_route;
};

/*
 * Composes the dashboard once and then refreshes it in place from the latest snapshot. show()
 * stores a changed snapshot and forces apply(), which works out the geometry, hands the data to
 * the child widgets and finally arranges the lower cards. A resize of the scroll viewport also
 * reaches apply(), but does work there just when the geometry differs; a change of text scale
 * forces it. Until the first snapshot arrives apply() does nothing, so the constructor arranges
 * the lower cards itself.
 */
#include "ui/overview/OverviewPage.h"

#include "core/FolderKeys.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/TrashStrip.h"
#include "ui/overview/ActivityCard.h"
#include "ui/overview/AttentionStrip.h"
#include "ui/overview/DeleteSoonStrip.h"
#include "ui/overview/HeroCard.h"
#include "ui/overview/OvHeader.h"
#include "ui/overview/OverviewNotices.h"
#include "ui/overview/RecentPhotosCard.h"
#include "ui/overview/SystemCard.h"
#include "ui/overview/TodayCard.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>

namespace {

// Upper limit for the trash strips and for the delete-soon strips; with five trashed folders in a
// snapshot, the first three are shown.
constexpr int kStrips = 3;

} // namespace

// m_actions is declared before the widgets, so it is already built when their constructors receive
// it. Keep that order of members.
OverviewPage::OverviewPage(OverviewActions actions, std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_scroll(new PageScroll)
    , m_columnBox(new QWidget)
    , m_column(Boxes::column(20, m_columnBox))
    , m_header(new OvHeader(std::move(clock)))
    , m_attention(new AttentionStrip(m_actions))
    , m_notices(new OverviewNotices(m_actions))
    , m_hero(new HeroCard(m_actions))
    , m_lower(new QGridLayout)
    , m_recent(new RecentPhotosCard(m_actions))
    , m_today(new TodayCard(m_actions))
    , m_activity(new ActivityCard(m_actions))
    , m_system(new SystemCard(m_actions))
{
    setObjectName(QStringLiteral("overview"));
    auto* outer = Boxes::column(0, this);
    outer->addWidget(m_scroll);
    QVBoxLayout* page = m_scroll->column();
    page->setContentsMargins(0, 0, 0, 0);
    auto* centre = Boxes::row();
    centre->addStretch(0);
    centre->addWidget(m_columnBox, 1);
    centre->addStretch(0);
    page->addLayout(centre);
    page->addStretch(1);

    m_column->addWidget(m_header);
    m_column->addWidget(m_attention);
    for (int i = 0; i < kStrips; ++i) {
        auto* strip = new TrashStrip(m_actions);
        m_trash.append(strip);
        m_column->addWidget(strip);
    }
    for (int i = 0; i < kStrips; ++i) {
        auto* strip = new DeleteSoonStrip([this](const EventMeta& e) { m_actions.openJobSettings(e); });
        m_soon.append(strip);
        m_column->addWidget(strip);
    }
    m_column->addWidget(m_notices);
    m_column->addWidget(m_hero);
    m_lower->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_lower);
    // Notices and strips start hidden because they have nothing to show before the first snapshot.
    for (QWidget* w : {static_cast<QWidget*>(m_attention), static_cast<QWidget*>(m_notices)})
        w->hide();
    for (QWidget* w : m_trash)
        w->hide();
    for (QWidget* w : m_soon)
        w->hide();
    // The lower cards belong to the page from the start, whatever size it first gets.
    arrangeLower(geometry(width(), UIScale::shared().factor()));
    m_scroll->viewport()->installEventFilter(this);
    // m_scale is 0 until the first call, which merely records the factor. Later calls with a
    // different factor force a full apply(), since sizes throughout the page depend on it.
    Boxes::scaled(this, [this](double s) {
        if (m_scale != 0 && s != m_scale)
            apply(true);
        m_scale = s;
    });
}

OverviewPage::~OverviewPage() = default;

bool OverviewPage::isWide(double width, double s)
{
    return width >= 1280 * s;
}

// Derives the sizes from the viewport width and text scale. At width 1280 and scale 1 the page is
// wide: pad is 40, content is 1280 - 80 = 1200, and today is (1200 - 440 - 48) * 1.2 / 2.2, about
// 388. The 440 is the system card's width and the 48 two column gaps of 24; the remainder is split
// 1.2 to 1 between the today and activity cards. Content stays between 300, which is not scaled,
// and 1500 * s.
OverviewPage::Geometry OverviewPage::geometry(double width, double s)
{
    Geometry g;
    g.wide = isWide(width, s);
    g.pad = (g.wide ? 40 : 24) * s;
    g.content = std::max(std::min(width - 2 * g.pad, 1500 * s), 300.0);
    g.today = std::max(260 * s, (g.content - 440 * s - 48 * s) * 1.2 / 2.2);
    return g;
}

QList<TrashStrip*> OverviewPage::trashStrips() const
{
    return m_trash;
}

QList<DeleteSoonStrip*> OverviewPage::deleteSoonStrips() const
{
    return m_soon;
}

void OverviewPage::show(const OverviewSnapshot& snap)
{
    // An equal snapshot is dropped. A changed one must force apply(), because the geometry may
    // well be the same as before and would otherwise end it early.
    if (m_hasShown && snap == m_shown)
        return;
    m_shown = snap;
    m_hasShown = true;
    apply(true);
}

void OverviewPage::apply(bool force)
{
    if (!m_hasShown)
        return;
    const double s = UIScale::shared().factor();
    const double width = m_scroll->viewport()->width();
    const Geometry g = geometry(width, s);
    if (!force && g == m_geometry)
        return;
    m_geometry = g;
    const OverviewSnapshot& snap = m_shown;

    // The side margins lie inside the column box, so its limit is the widest content plus both
    // pads. This matches the 1500 * s cap in geometry().
    m_columnBox->setMaximumWidth(static_cast<int>(1500 * s + 2 * g.pad));
    m_column->setContentsMargins(static_cast<int>(g.pad), Boxes::px(g.wide ? 30 : 24, s), static_cast<int>(g.pad),
                                 Boxes::px(g.wide ? 56 : 40, s));
    m_column->setSpacing(Boxes::px(20, s));

    m_header->show(snap);
    m_attention->setVisible(snap.status.level != LightLevel::ok);
    if (snap.status.level != LightLevel::ok)
        m_attention->show(snap, g.wide);
    for (int i = 0; i < kStrips; ++i) {
        const bool has = i < snap.trashed.size();
        m_trash[i]->setVisible(has);
        if (has) {
            const TrashedFolder& item = snap.trashed[i];
            // The item's name is turned into its key before comparing, so trashDirectJob has to
            // hold a key of that same form.
            const bool direct = snap.trashDirectJob && *snap.trashDirectJob == FolderKeys::nfcKey(item.name);
            m_trash[i]->show(item, snap.now, TrashRenameHelp::sourceOf(direct, snap.pluginCarried), !snap.liveClock);
        }
    }
    for (int i = 0; i < kStrips; ++i) {
        const bool has = i < snap.deleteSoon.size();
        m_soon[i]->setVisible(has);
        if (has)
            m_soon[i]->show(snap.deleteSoon[i]);
    }
    m_notices->show(snap);
    m_hero->show(snap, g.wide, g.content);
    m_recent->show(snap, !g.wide);
    m_today->show(snap, g.wide);
    m_activity->show(snap);
    m_system->show(snap, g.wide);
    arrangeLower(g);
}

// Places the four lower cards in one of three forms: 0 for a wide page, 1 for a narrow one with at
// least 700 * s of content, 2 below that. Widths and gaps are set before the early return because
// they can change while the form stays the same. m_lowerForm starts at -1, so the first call
// builds the grid.
void OverviewPage::arrangeLower(const Geometry& g)
{
    const double s = UIScale::shared().factor();
    const int form = g.wide ? 0 : (g.content >= 700 * s ? 1 : 2);
    if (g.wide) {
        m_today->setFixedWidth(static_cast<int>(g.today));
        m_system->setFixedWidth(Boxes::px(440, s));
    } else {
        // Undoes the fixed widths a wide arrangement may have left, so the cards can stretch
        // again.
        m_today->setMinimumWidth(0);
        m_today->setMaximumWidth(QWIDGETSIZE_MAX);
        m_system->setMinimumWidth(0);
        m_system->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const int gap = Boxes::px(g.wide ? 24 : 20, s);
    m_lower->setHorizontalSpacing(gap);
    m_lower->setVerticalSpacing(gap);
    m_lower->setContentsMargins(0, g.wide ? Boxes::px(4, s) : 0, 0, 0);
    if (form == m_lowerForm)
        return;
    m_lowerForm = form;
    // The cards leave the grid but stay alive as children of the page, ready to be placed again.
    for (QWidget* w : {static_cast<QWidget*>(m_recent), static_cast<QWidget*>(m_today),
                       static_cast<QWidget*>(m_activity), static_cast<QWidget*>(m_system)})
        m_lower->removeWidget(w);
    // A grid keeps its column stretch after its widgets are removed, so the old form's values are
    // cleared first.
    for (int c = 0; c < 3; ++c)
        m_lower->setColumnStretch(c, 0);
    if (form == 0) {
        m_lower->addWidget(m_recent, 0, 0, 1, 2);
        m_lower->addWidget(m_today, 1, 0);
        m_lower->addWidget(m_activity, 1, 1);
        m_lower->addWidget(m_system, 0, 2, 2, 1);
        // The today and system cards have fixed widths here, so the middle column takes up the
        // spare room.
        m_lower->setColumnStretch(1, 1);
    } else if (form == 1) {
        m_lower->addWidget(m_system, 0, 0, 1, 2);
        m_lower->addWidget(m_recent, 1, 0, 1, 2);
        m_lower->addWidget(m_today, 2, 0);
        m_lower->addWidget(m_activity, 2, 1);
        m_lower->setColumnStretch(0, 1);
        m_lower->setColumnStretch(1, 1);
    } else {
        m_lower->addWidget(m_system, 0, 0, 1, 2);
        m_lower->addWidget(m_recent, 1, 0, 1, 2);
        m_lower->addWidget(m_today, 2, 0, 1, 2);
        m_lower->addWidget(m_activity, 3, 0, 1, 2);
        m_lower->setColumnStretch(0, 1);
    }
}

// The arrangement follows the width the scroll view offers its column,
// which settles after the page's own resize (a scroll bar may come or go).
// A new arrangement is made during that layout pass, whose end drops the
// requests of the layouts it changed: they are laid out again after it.
bool OverviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const Geometry before = m_geometry;
        apply(false);
        // The flag folds several geometry changes into one queued refit. With this page as its
        // context object, the queued call is dropped if the page is destroyed first.
        if (m_geometry != before && !m_refitQueued) {
            m_refitQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_refitQueued = false;
                    for (QLayout* layout : m_columnBox->findChildren<QLayout*>())
                        layout->invalidate();
                    m_columnBox->layout()->invalidate();
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void OverviewPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}

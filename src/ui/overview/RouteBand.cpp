/*
 * Shows the photo route as a header row above a row of stations joined by links. show takes a
 * snapshot and a wide flag, updates the header, grows the pools of steps and links as needed, and
 * rebuilds the row only when its shape changes. In wide mode the row layout positions the links;
 * in narrow mode they stay out of it and placeLinks sets their geometry by hand. placeLinks and
 * fitHeader depend on the count and mode stored by show, and run again on every resize.
 */
#include "ui/overview/RouteBand.h"

#include "status/AlertKind.h"
#include "status/OvTime.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/ChecklistButton.h"
#include "ui/overview/RouteLink.h"
#include "ui/overview/RouteStep.h"

RouteBand::RouteBand(const OverviewActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_header(new QBoxLayout(QBoxLayout::LeftToRight))
    , m_title(new QWidget)
    , m_extras(new QWidget)
    , m_caption((new TextLabel(13, QFont::Normal, QStringLiteral("กล้อง → แขก")))->secondary())
    , m_pill(new OvPill(QString(), Palette::green()))
    , m_shutter(new QWidget)
    , m_shutterValue((new TextLabel(15, QFont::DemiBold))->design(KitFont::Design::mono))
    , m_shutterDivider(new Boxes::Divider(18))
    , m_checklist(new ChecklistButton)
    , m_stepsArea(new QWidget)
    , m_stepsRow(Boxes::row(0, m_stepsArea))
{
    auto* title = Boxes::row(12, m_title);
    title->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("เส้นทางของรูป")));
    title->addWidget(m_caption);
    title->addWidget(m_pill);

    auto* shutter = Boxes::row(6, m_shutter);
    auto* timer = new IconLabel(QStringLiteral("timer"), 13);
    timer->setSecondary(true);
    shutter->addWidget(timer);
    shutter->addWidget((new TextLabel(13, QFont::Normal, QStringLiteral("ชัตเตอร์ถึงเว็บ")))->secondary());
    shutter->addWidget(m_shutterValue);
    m_shutter->setToolTip(QStringLiteral("ตั้งแต่กดชัตเตอร์ (เวลาในรูป) จนรูปขึ้นคลาวด์ · ค่ากลางของรูปล่าสุดไม่เกิน 10 รูป"));

    auto* extras = Boxes::row(12, m_extras);
    extras->addWidget(m_shutter);
    extras->addWidget(m_shutterDivider);
    extras->addWidget(m_checklist);

    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->addWidget(m_title, 0, Qt::AlignLeft);
    m_header->addStretch(1);
    m_header->addWidget(m_extras, 0, Qt::AlignLeft);

    auto* column = Boxes::column(0, this);
    column->addLayout(m_header);
    column->addWidget(m_stepsArea);
    Boxes::scaled(this, [column](double s) { column->setSpacing(Boxes::px(16, s)); });
}

// Takes no station as input: each step's fix link opens the same warning, titled after the plugin
// alert.
StatusSummary RouteBand::fixSummary()
{
    StatusSummary s;
    s.level = LightLevel::warn;
    s.title = AlertKinds::title(AlertKind::plugin);
    return s;
}

QString RouteBand::pillText(int issues, bool noClaim)
{
    if (issues >= 1)
        return QString::number(issues) + QStringLiteral(" จุดต้องแก้");
    return noClaim ? QString() : QStringLiteral("ปกติทุกจุด");
}

// The pool can hold hidden steps from a longer route, so only the first m_count are returned.
QList<RouteStep*> RouteBand::steps() const
{
    return m_steps.mid(0, m_count);
}

QList<RouteLink*> RouteBand::links() const
{
    // Four stations have three links. The lower bound matters for an empty route, because mid with
    // a length of -1 would return the whole pool.
    return m_links.mid(0, std::max(0, m_count - 1));
}

void RouteBand::show(const OverviewSnapshot& snap, bool wide)
{
    const double s = UIScale::shared().factor();
    const int issues = snap.issues();
    // No green "all fine" next to a warning elsewhere on the page.
    const bool noPill = issues == 0 && !snap.allClear();
    m_pill->setVisible(!noPill);
    m_pill->set(pillText(issues, noPill), issues >= 1 ? Palette::orange() : Palette::green());
    m_caption->setVisible(wide);
    m_shutter->setVisible(snap.shutterToWeb.has_value());
    m_shutterDivider->setVisible(snap.shutterToWeb.has_value());
    if (snap.shutterToWeb)
        m_shutterValue->setTextIfChanged(QStringLiteral("≈ ") + OvTime::secs(*snap.shutterToWeb));
    m_checklist->show(snap.checklist);
    for (QLayout* l : {m_title->layout(), m_extras->layout()})
        l->setSpacing(Boxes::px(wide ? 12 : 10, s));
    // fitHeader counts on the narrow side margins: its 40 is these two times 20.
    layout()->setContentsMargins(Boxes::px(wide ? 32 : 20, s), Boxes::px(18, s), Boxes::px(wide ? 32 : 20, s),
                                 Boxes::px(wide ? 22 : 20, s));

    const int n = static_cast<int>(snap.route.size());
    // The pools only grow. Going from 5 stations to 3 leaves two steps and two links hidden, ready
    // for reuse.
    while (m_steps.size() < n)
        m_steps.append(new RouteStep([this] { m_actions.showFix(fixSummary()); }, m_stepsArea));
    while (m_links.size() < std::max(0, n - 1))
        m_links.append(new RouteLink(m_stepsArea));
    // Must be worked out before m_count and m_wide are overwritten. The empty-row test catches a
    // first call with no stations in wide mode, which matches the initial values and would
    // otherwise look unchanged.
    const bool relayout = n != m_count || wide != m_wide || m_stepsRow->count() == 0;
    m_count = n;
    m_wide = wide;
    for (int i = 0; i < m_steps.size(); ++i) {
        m_steps[i]->setVisible(i < n);
        if (i < n)
            m_steps[i]->set(snap.route[i], !wide);
    }
    for (int i = 0; i < m_links.size(); ++i) {
        m_links[i]->setVisible(i < n - 1);
        if (i < n - 1)
            m_links[i]->set(snap.route[i], snap.route[i + 1]);
    }
    if (relayout) {
        // takeAt hands over the layout item, and deleting it leaves the widget alive as a child of
        // m_stepsArea.
        while (QLayoutItem* item = m_stepsRow->takeAt(0))
            delete item;
        for (int i = 0; i < n; ++i) {
            if (wide && i >= 1) {
                m_links[i - 1]->setMinimumWidth(Boxes::px(24, s));
                m_stepsRow->addSpacing(Boxes::px(20, s));
                // The links take the stretch in wide mode while the steps have none, so spare
                // width lengthens the links. In narrow mode the steps take it instead.
                m_stepsRow->addWidget(m_links[i - 1], 1, Qt::AlignVCenter);
                m_stepsRow->addSpacing(Boxes::px(20, s));
            }
            m_stepsRow->addWidget(m_steps[i], wide ? 0 : 1, wide ? Qt::Alignment() : Qt::AlignTop);
        }
        if (n == 0)
            m_stepsRow->addStretch(1);
    }
    // Has to come after the loops above, which make every link in use visible; placeLinks hides
    // again those without room.
    placeLinks();
    fitHeader();
}

void RouteBand::placeLinks()
{
    if (m_wide)
        return;
    // Narrow: the links run behind the steps between the discs' edges.
    const double s = UIScale::shared().factor();
    const double W = m_stepsArea->width();
    // Each station gets a column of width c with its disc in the middle. For 400 pixels, 4
    // stations and scale 1, c is 100 and the first two centres are at 50 and 150. The first link
    // starts at 50 + 23 + 4 = 77 and is 100 - 46 - 8 = 46 long, ending at 123, 4 short of the next
    // disc.
    const double c = W / std::max(1, m_count);
    const double r = 23 * s;
    const double g = 4 * s;
    for (int i = 1; i < m_count; ++i) {
        RouteLink* link = m_links[i - 1];
        // The minimum width set for wide mode would otherwise keep a short link from shrinking to
        // its computed size.
        link->setMinimumWidth(0);
        const int w = static_cast<int>(std::max(c - 2 * r - 2 * g, 0.0));
        link->setGeometry(static_cast<int>((i - 0.5) * c + r + g), static_cast<int>(r - 1), w, 2);
        // At scale 1, a column of 54 pixels or less leaves nothing between the discs, so the link
        // is hidden.
        link->setVisible(w > 0);
        link->lower();
    }
}

void RouteBand::fitHeader()
{
    const double s = UIScale::shared().factor();
    // Wide mode always uses one row. In narrow mode the title, a gap of 8, the extras and the side
    // margins must fit: 200 + 8 + 150 + 40 = 398 fits a width of 400, but at 390 the extras move
    // below the title.
    const bool row = m_wide || m_title->sizeHint().width() + Boxes::px(8, s) + m_extras->sizeHint().width() +
                                       Boxes::px(m_wide ? 64 : 40, s) <=
                                   width();
    m_header->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_header->setSpacing(Boxes::px(row ? (m_wide ? 12 : 10) : 10, s));
}

void RouteBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the narrow links or the header's direction, so both are worked out again
    // for the new width.
    placeLinks();
    fitHeader();
}

void RouteBand::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.fillRect(rect(), look.band);
    p.fillRect(QRect(0, 0, width(), 1), look.hairline);
}

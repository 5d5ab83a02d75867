/*
 * Shows the current status as a tinted card with two bodies, a quiet single line or a full row
 * with icon, texts and buttons. The constructor builds both bodies and their fixed buttons once,
 * and show() then copies the status out of a snapshot, picks the body and refreshes it. Clicks go
 * out through the OverviewActions object and read the status and banner kept by the last calls,
 * not the ones known when the buttons were made. Banner buttons come from a pool that grows on
 * demand.
 */
#include "ui/overview/AttentionStrip.h"

#include "core/ThaiTime.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UISwitch.h"
#include "ui/window/StudioBannerView.h"

#include <QVBoxLayout>

// The strip keeps a reference to the actions object, so that object has to outlive the strip.
AttentionStrip::AttentionStrip(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_calm(new QWidget)
    , m_calmIcon(new IconLabel(QString(), 14))
    , m_calmText((new TextLabel(14, QFont::Normal))->wrap())
    , m_full(new QWidget)
    , m_icon(new IconTile(QString(), Palette::orange(), 36))
    , m_title(new TextLabel(15, QFont::DemiBold))
    , m_fixText((new TextLabel(14, QFont::Normal))->secondary()->wrap())
    , m_acts(new QWidget)
    , m_rule(new ::HLine)
    , m_fix(new OvButton(QStringLiteral("book"), QStringLiteral("ดูวิธีแก้"), false, true))
    , m_page(new OvButton(QString(), QString(), false, true))
    , m_silenced(new QWidget)
    , m_silencedText((new TextLabel(13, QFont::Normal))->secondary())
    , m_ack(new OvButton(QStringLiteral("bell.slash"), QStringLiteral("รับทราบ"), false, true))
    , m_switch(new UISwitch)
{
    // Wrapping text needs room beyond the one-line size.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    body()->setSpacing(0);
    body()->addWidget(m_calm);
    body()->addWidget(m_full);

    m_calmIcon->setSecondary(true);
    m_calmText->setTextFormat(Qt::RichText);
    auto* calm = Boxes::row(0, m_calm);
    calm->addWidget(m_calmIcon, 0, Qt::AlignTop);
    calm->addWidget(m_calmText, 1);

    auto* texts = new QWidget;
    auto* textCol = Boxes::column(0, texts);
    textCol->addWidget(m_title);
    textCol->addWidget(m_fixText);

    auto* full = Boxes::column(0, m_full);
    m_topRow = Boxes::row();
    m_topRow->addWidget(m_icon);
    m_topRow->addWidget(texts, 1);
    full->addLayout(m_topRow);
    full->addWidget(m_rule);
    // The action group starts out in the bottom row, pushed right by the stretch, so a first
    // narrow show() leaves it in place and a first wide one moves it up.
    m_bottomRow = Boxes::row();
    m_bottomRow->addStretch(1);
    m_bottomRow->addWidget(m_acts);
    full->addLayout(m_bottomRow);

    m_fix->setToolTip(QStringLiteral("เปิดคู่มือที่ข้อแก้ปัญหานี้"));
    m_ack->setToolTip(QStringLiteral("เงียบเสียงเตือน 10 นาที (สีแดงยังอยู่จนกว่าจะหาย)"));
    auto* silenced = Boxes::row(6, m_silenced);
    auto* bell = new IconLabel(QStringLiteral("bell.slash"), 13);
    bell->setSecondary(true);
    silenced->addWidget(bell);
    silenced->addWidget(m_silencedText);

    auto* switchRow = new QWidget;
    auto* sw = Boxes::row(8, switchRow);
    sw->addWidget(new TextLabel(14, QFont::Normal, QStringLiteral("ส่งอัตโนมัติ")));
    sw->addWidget(m_switch);

    auto* acts = Boxes::row(0, m_acts);
    m_bannerRow = Boxes::row();
    acts->addLayout(m_bannerRow);
    acts->addWidget(m_fix);
    acts->addWidget(m_page);
    acts->addWidget(m_silenced);
    acts->addWidget(m_ack);
    acts->addWidget(new Boxes::Divider(28));
    acts->addWidget(switchRow);

    connect(m_fix, &QAbstractButton::clicked, this, [this] { m_actions.showFix(m_status); });
    // The page is looked up at click time and may be absent, in which case show() hides this
    // button.
    connect(m_page, &QAbstractButton::clicked, this, [this] {
        if (m_status.page)
            m_actions.go(*m_status.page);
    });
    connect(m_ack, &QAbstractButton::clicked, this, [this] { m_actions.acknowledge(); });
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) { m_actions.setRunning(on); });

    // The layout pointers are captured by value because the locals end with the constructor while
    // the callback can run later; a reference capture would dangle.
    Boxes::scaled(this, [=, this](double s) {
        m_calm->layout()->setContentsMargins(Boxes::px(18, s), Boxes::px(11, s), Boxes::px(18, s), Boxes::px(11, s));
        calm->setSpacing(Boxes::px(10, s));
        full->setContentsMargins(Boxes::px(18, s), Boxes::px(14, s), Boxes::px(18, s), Boxes::px(14, s));
        full->setSpacing(Boxes::px(12, s));
        m_topRow->setSpacing(Boxes::px(16, s));
        textCol->setSpacing(Boxes::px(2, s));
        acts->setSpacing(Boxes::px(16, s));
        m_bannerRow->setSpacing(Boxes::px(16, s));
    });
}

void AttentionStrip::show(const OverviewSnapshot& snap, bool wide)
{
    m_status = snap.status;
    const StatusSummary& st = snap.status;
    const QColor color = Palette::of(this).tint(st.color());
    setTint(color);
    m_calm->setVisible(st.calm);
    m_full->setVisible(!st.calm);

    // The calm branch returns early and leaves the hidden full body with its earlier contents.
    if (st.calm) {
        m_calmIcon->setSymbol(st.symbol());
        const Palette look = Palette::of(this);
        // The label takes rich text, so title and fix are escaped; otherwise a "<" or "&" in them
        // would be read as markup.
        QString html = QStringLiteral("<b>%1</b>").arg(st.title.toHtmlEscaped());
        if (!st.fix.isEmpty())
            html += QStringLiteral("<span style=\"color:%1\"> · %2</span>").arg(look.secondary.name(), st.fix.toHtmlEscaped());
        m_calmText->setTextIfChanged(html);
        return;
    }

    m_icon->set(st.level == LightLevel::bad ? QStringLiteral("xmark.octagon.fill")
                                            : QStringLiteral("exclamationmark.triangle.fill"),
                color);
    m_title->setTextIfChanged(st.title);
    m_fixText->setTextIfChanged(st.fix);
    m_fixText->setVisible(!st.fix.isEmpty());
    // The manual link and the page button exclude each other: a status that names a page gets the
    // page button.
    m_fix->setVisible(!st.page);
    m_page->setVisible(st.page.has_value());
    if (st.page) {
        m_page->setSymbol(Tabs::icon(*st.page));
        m_page->setLabel(QStringLiteral("เปิดหน้า ") + Tabs::title(*st.page));
    }

    // The end time itself no longer counts as silenced. Without an alarm neither the acknowledge
    // button nor the silenced note is shown.
    const bool silenced = snap.silencedUntil && *snap.silencedUntil > snap.now;
    m_silenced->setVisible(st.alarm && silenced);
    m_ack->setVisible(st.alarm && !silenced);
    if (silenced)
        m_silencedText->setTextIfChanged(QStringLiteral("เงียบถึง ") + hhmm(*snap.silencedUntil));
    m_switch->setOn(snap.running);
    showBannerButtons(snap.statusBanner());

    // The action group stands on the first row of a wide page and under a
    // rule in the status colour on a narrow one.
    QBoxLayout* home = wide ? m_topRow : m_bottomRow;
    // The group moves only when the wanted row does not hold it yet, so repeated calls at the same
    // width change nothing.
    if (home->indexOf(m_acts) < 0) {
        m_topRow->removeWidget(m_acts);
        m_bottomRow->removeWidget(m_acts);
        // Icon and texts are items 0 and 1, so whatever is left at 2 once the group is out is the
        // spacing from an earlier wide layout. Left in, it would add another gap at each return to
        // wide.
        if (m_topRow->count() > 2)
            delete m_topRow->takeAt(2); // the space before the actions
        if (wide)
            m_topRow->addSpacing(Boxes::px(12, UIScale::shared().factor()));
        home->addWidget(m_acts);
    }
    m_rule->setColor(Palette::alpha(color, 0.22));
    m_rule->setVisible(!wide);
}

// Buttons in use are the first ones of the pool, so the number of shown actions marks where the
// hidden ones begin.
QList<OvButton*> AttentionStrip::bannerButtons() const
{
    return m_bannerButtons.mid(0, m_bannerActions.size());
}

// One button for each action of the banner that has a label; the first
// entry of a bad banner's list is the primary one.
void AttentionStrip::showBannerButtons(const std::optional<StudioBannerItem>& banner)
{
    m_banner = banner;
    QList<BannerAction> shown;
    int n = 0;
    const QList<BannerAction> actions = banner ? banner->actions : QList<BannerAction>();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const auto label = StudioBannerView::label(actions[i]);
        if (!label)
            continue;
        // When n equals the pool size the new button lands at index n, which its handler captures.
        // The handler looks up the action by that index when clicked, so one button can serve
        // different actions over time.
        if (n == m_bannerButtons.size()) {
            auto* button = new OvButton(QString(), QString(), false, true);
            connect(button, &QAbstractButton::clicked, this, [this, n] {
                if (m_banner && n < m_bannerActions.size())
                    m_actions.banner(*m_banner, m_bannerActions[n]);
            });
            m_bannerRow->addWidget(button);
            m_bannerButtons.append(button);
        }
        OvButton* button = m_bannerButtons[n++];
        button->setSymbol(label->first);
        button->setLabel(label->second);
        // The test uses the position in the banner's own list, not the button's. If the first
        // action has no label, the second action becomes button 0 but is not primary.
        button->setPrimary(i == 0 && banner->level == LightLevel::bad);
        shown.append(actions[i]);
    }
    m_bannerActions = shown;
    // Surplus buttons are hidden, not deleted: with three in the pool and one action, buttons 1
    // and 2 disappear and wait for reuse.
    for (qsizetype i = 0; i < m_bannerButtons.size(); ++i)
        m_bannerButtons[i]->setVisible(i < n);
}

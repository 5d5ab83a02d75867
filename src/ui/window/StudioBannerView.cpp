/*
 * Draws one studio banner as a tinted card in two forms: a single row when it fits, otherwise
 * wrapped texts with the buttons below a line. Both forms are built once and filled alike by
 * show(), and fitTo() picks the visible one when the item or the width changes. Clicks leave
 * through the perform callback with the action they stand for. The static helpers at the end map
 * an item to its colour, symbol and button texts.
 */
#include "ui/window/StudioBannerView.h"

#include "ui/kit/Card.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The banner's icon: the symbol on a rounded square of the banner colour,
// white on a bad banner, dark on the others.
class BannerIcon : public QWidget {
public:
    BannerIcon()
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A new factor changes the preferred size as well as the drawing, so the layout is told
        // and the icon repainted.
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            updateGeometry();
            update();
        });
    }

    void set(const QString& symbol, const QColor& color, bool light)
    {
        m_symbol = symbol;
        m_color = color;
        m_light = light;
        update();
    }

    QSize sizeHint() const override
    {
        // Rounded to whole pixels: at a factor of 1.25 the side is 42.5 and becomes 43, while the
        // painted box keeps 42.5.
        const int side = static_cast<int>(std::round(34 * m_scale));
        return {side, side};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF box(0, 0, 34 * m_scale, 34 * m_scale);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(box, 8 * m_scale, 8 * m_scale);
        p.setFont(KitFont::icons(16, m_scale));
        // Alpha 204 of 255 makes the dark symbol 80 percent black.
        p.setPen(m_light ? QColor(Qt::white) : QColor(0, 0, 0, 204));
        p.drawText(box, Qt::AlignCenter, Icons::material(m_symbol));
    }

private:
    QString m_symbol;
    QColor m_color;
    bool m_light = false;
    double m_scale = 1;
};

bool hasAction(const StudioBannerItem& item, BannerAction::Case kind)
{
    return std::any_of(item.actions.begin(), item.actions.end(), [kind](const BannerAction& a) { return a.kind == kind; });
}

} // namespace

StudioBannerView::StudioBannerView(Perform perform, QWidget* parent)
    : QFrame(parent)
    , m_perform(std::move(perform))
{
    // The height is capped at the size hint, so spare room in the page does not stretch the
    // banner.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);

    // One row; it never holds the banner wider than the width offered, so
    // the page can shrink and the banner turn to its narrow form.
    m_wideBox = new QWidget;
    m_wideBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    m_wideRow = new QHBoxLayout(m_wideBox);
    m_wideRow->setContentsMargins(0, 0, 0, 0);
    m_wideTexts = makeTexts(m_wideRow, false);
    outer->addWidget(m_wideBox);

    m_narrowBox = new QWidget;
    auto* column = new QVBoxLayout(m_narrowBox);
    column->setContentsMargins(0, 0, 0, 0);
    m_narrowTop = new QHBoxLayout;
    m_narrowTexts = makeTexts(m_narrowTop, true);
    auto* close = new CloseButton;
    connect(close, &QAbstractButton::clicked, this, [this] { m_perform(BannerAction::of(BannerAction::Case::dismiss)); });
    m_narrowClose = close;
    m_narrowTop->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(m_narrowTop);
    m_rule = new ::HLine;
    column->addWidget(m_rule);
    m_narrowButtonRow = new QHBoxLayout;
    m_narrowButtonRow->setContentsMargins(0, 0, 0, 0);
    m_narrowButtonRow->addStretch(1);
    column->addLayout(m_narrowButtonRow);
    outer->addWidget(m_narrowBox);
    m_narrowBox->hide();

    // Comes last because applyScale() reaches into the layouts made above.
    UIScale::shared().watch(this, [this](double s) { applyScale(s); });
}

// Puts icon, title, detail and a stretchable gap at the front of a row and returns them so that
// show() and applyScale() can reach them later. With wrap the texts get the stretch factor;
// without it they get none and the gap takes the spare width.
StudioBannerView::Texts StudioBannerView::makeTexts(QHBoxLayout* row, bool wrap)
{
    Texts t;
    t.icon = new BannerIcon;
    row->addWidget(t.icon, 0, wrap ? Qt::AlignTop : Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    t.column = texts;
    t.title = new TextLabel(15, QFont::DemiBold);
    t.detail = (new TextLabel(13, QFont::Normal))->secondary();
    if (wrap) {
        t.title->wrap();
        t.detail->wrap();
    }
    texts->addWidget(t.title);
    texts->addWidget(t.detail);
    row->addLayout(texts, wrap ? 1 : 0);
    // Wide: at least 12 points before the buttons; narrow: the close button
    // keeps to the trailing edge.
    t.gap = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->addSpacerItem(t.gap);
    return t;
}

// Sets margins and spacings for the factor s: 16 at the sides and 12 above and below become 20 and
// 15 at 1.25.
void StudioBannerView::applyScale(double s)
{
    m_scale = s;
    const int h = static_cast<int>(std::round(16 * s));
    const int v = static_cast<int>(std::round(12 * s));
    layout()->setContentsMargins(h, v, h, v);
    m_wideRow->setSpacing(static_cast<int>(std::round(14 * s)));
    m_narrowTop->setSpacing(static_cast<int>(std::round(14 * s)));
    m_narrowBox->layout()->setSpacing(static_cast<int>(std::round(12 * s)));
    for (const Texts* t : {&m_wideTexts, &m_narrowTexts}) {
        t->column->setSpacing(static_cast<int>(std::round(2 * s)));
        // A spacer does not tell its layout about a new size, which is why the spacers and both
        // rows are invalidated afterwards.
        t->gap->changeSize(t == &m_wideTexts ? static_cast<int>(std::round(12 * s)) : 0, 0, QSizePolicy::Expanding,
                           QSizePolicy::Minimum);
        t->gap->invalidate();
    }
    m_wideRow->invalidate();
    m_narrowTop->invalidate();
    updateGeometry();
}

// Takes over a new item and refreshes both forms, so that switching between them later needs no
// refill. The order matters: the comparisons need the old m_item, while fillButtons() and
// paintEvent() read the new one.
void StudioBannerView::show(const StudioBannerItem& item)
{
    // m_first lets the first item through even if it happens to equal what m_item starts with.
    if (!m_first && item == m_item)
        return;
    // The buttons are made from the actions and the level, so a change of text alone keeps the
    // existing ones.
    const bool rebuild = m_first || item.actions != m_item.actions || item.level != m_item.level;
    m_first = false;
    m_item = item;

    const QColor c = color(item);
    const bool light = item.level == LightLevel::bad;
    for (const Texts* t : {&m_wideTexts, &m_narrowTexts}) {
        // makeTexts() puts a BannerIcon in both Texts, which is what makes this cast valid.
        static_cast<BannerIcon*>(t->icon)->set(symbol(item.kind.kind), c, light);
        t->title->setTextIfChanged(item.title);
        t->detail->setTextIfChanged(item.detail);
        t->detail->setVisible(!item.detail.isEmpty());
    }
    m_narrowClose->setVisible(dismissible(item));
    m_rule->setVisible(hasButtons(item));
    m_rule->setColor(Palette::alpha(c, 0.22));
    if (rebuild)
        fillButtons();
    update();
    // New texts or buttons can change the width the row needs while the banner's own width stays
    // the same, so no resize event would do this.
    if (width() > 0)
        fitTo(width());
}

void StudioBannerView::fitTo(int width)
{
    const QMargins m = layout()->contentsMargins();
    // m_wideRow has no margins of its own, so the frame's are added. With a row of 500 and 16 on
    // each side the wide form starts at 532; at 531 the narrow one shows.
    setWide(width >= m_wideRow->sizeHint().width() + m.left() + m.right());
}

// Makes a fresh group from m_item with one button for each action that has a label; the caller
// puts it in a layout. close adds the dismiss button at the end, which the narrow form goes
// without because its own sits in the top row.
QWidget* StudioBannerView::makeButtons(bool close)
{
    auto* group = new QWidget;
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(std::round(10 * m_scale)));
    for (int i = 0; i < m_item.actions.size(); ++i) {
        // Copied into the click handler, since m_item may hold another item by the time of the
        // click.
        const BannerAction action = m_item.actions[i];
        const auto text = label(action);
        if (!text)
            continue;
        // The third argument is true just for the entry at index 0 on a bad banner. The index
        // counts the whole action list, entries without a label included.
        auto* button = new OvButton(text->first, text->second, i == 0 && m_item.level == LightLevel::bad, true);
        connect(button, &QAbstractButton::clicked, this, [this, action] { m_perform(action); });
        row->addWidget(button);
    }
    if (close && dismissible(m_item)) {
        auto* x = new CloseButton;
        connect(x, &QAbstractButton::clicked, this, [this] { m_perform(BannerAction::of(BannerAction::Case::dismiss)); });
        row->addWidget(x);
    }
    return group;
}

// Each form gets its own group, because a widget can have only one parent.
void StudioBannerView::fillButtons()
{
    // Deleting a widget also takes it out of its layout, so the old group leaves no empty place in
    // the row.
    delete m_wideButtons;
    delete m_narrowButtons;
    m_wideButtons = makeButtons(true);
    m_wideRow->addWidget(m_wideButtons, 0, Qt::AlignVCenter);
    m_narrowButtons = makeButtons(false);
    m_narrowButtonRow->addWidget(m_narrowButtons);
    // Where dismiss is the sole action this group has no buttons and is hidden, as is the line
    // above it.
    m_narrowButtons->setVisible(hasButtons(m_item));
}

void StudioBannerView::setWide(bool wide)
{
    // Resizes that stay within the same form end here and cause no new layout pass.
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_wideBox->setVisible(wide);
    m_narrowBox->setVisible(!wide);
    updateGeometry();
}

void StudioBannerView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitTo(event->size().width());
}

// Paints the card shape alone; QFrame's own painting is not called. The colour comes from m_item,
// which is why show() asks for a repaint.
void StudioBannerView::paintEvent(QPaintEvent*)
{
    const QColor c = color(m_item);
    QPainter p(this);
    Card::paintShape(p, rect(), 12 * m_scale, Qt::transparent, c, 0.09, Palette::alpha(c, 0.35));
}

QColor StudioBannerView::color(const StudioBannerItem& item)
{
    // This kind is yellow whatever its level; the others take the colour of their level.
    if (item.kind.kind == StudioBannerKind::Case::appOlder)
        return Palette::yellow();
    return Palette::level(item.level);
}

QString StudioBannerView::symbol(StudioBannerKind::Case kind)
{
    using K = StudioBannerKind::Case;
    // There is no default label, so a compiler that checks enum switches can report a kind added
    // without a symbol. A value outside the list ends at the null string below.
    switch (kind) {
    case K::tooLarge: return QStringLiteral("photo.fill");
    case K::appOlder:
    case K::appBelowMin: return QStringLiteral("arrow.down.circle.fill");
    case K::stuck: return QStringLiteral("exclamationmark.octagon.fill");
    case K::pluginSilent:
    case K::pluginNotSending: return QStringLiteral("camera.aperture");
    case K::pdpaNeedsUpdate:
    case K::pdpaRequired: return QStringLiteral("doc.text.fill");
    case K::nameClash: return QStringLiteral("doc.on.doc.fill");
    case K::deviceLimit:
    case K::deviceRevoked: return QStringLiteral("laptopcomputer");
    case K::paused: return QStringLiteral("pause.circle.fill");
    case K::closing: return QStringLiteral("clock.fill");
    case K::blocked:
    case K::suspended: return QStringLiteral("nosign");
    case K::badKey: return QStringLiteral("key.fill");
    case K::captive: return QStringLiteral("wifi.exclamationmark");
    case K::offline: return QStringLiteral("wifi.slash");
    case K::quotaBytes: return QStringLiteral("externaldrive.fill");
    case K::quotaJobs: return QStringLiteral("square.stack.3d.up.fill");
    case K::pluginOlder: return QStringLiteral("puzzlepiece.extension.fill");
    case K::pluginJustUpdated: return QStringLiteral("arrow.clockwise.circle.fill");
    case K::webNotReady: return QStringLiteral("globe");
    case K::otherInstance: return QStringLiteral("macwindow.on.rectangle");
    }
    return {};
}

// Gives a button's symbol and text, or nothing for an action without a labelled button.
// makeButtons() and hasButtons() both go by this answer, so an action given a label here appears
// in both forms.
std::optional<std::pair<QString, QString>> StudioBannerView::label(const BannerAction& action)
{
    using A = BannerAction::Case;
    switch (action.kind) {
    case A::openDownload: return std::pair(QStringLiteral("arrow.down.circle"), QStringLiteral("โหลดเวอร์ชันใหม่"));
    case A::openManual: return std::pair(QStringLiteral("book"), QStringLiteral("ดูวิธีแก้"));
    case A::openBrowser: return std::pair(QStringLiteral("globe"), QStringLiteral("เปิดเบราว์เซอร์"));
    case A::reenterCode: return std::pair(QStringLiteral("key"), QStringLiteral("ใส่รหัสใหม่"));
    case A::sendReport: return std::pair(QStringLiteral("paperplane"), QStringLiteral("ส่งรายงานให้แอดมิน"));
    case A::showPreflight: return std::pair(QStringLiteral("checklist"), QStringLiteral("ตรวจก่อนวันงาน"));
    case A::reviewAgreement: return std::pair(QStringLiteral("doc.text"), QStringLiteral("อ่านข้อตกลง"));
    case A::copyReport: return std::pair(QStringLiteral("doc.on.doc"), QStringLiteral("ก๊อปรายงาน (วางใน LINE)"));
    // dismiss has no text because the close button stands for it.
    case A::none:
    case A::dismiss: return std::nullopt;
    }
    return std::nullopt;
}

bool StudioBannerView::dismissible(const StudioBannerItem& item)
{
    return hasAction(item, BannerAction::Case::dismiss);
}

// An item with just dismiss has an action but no labelled button: false here, true in
// dismissible().
bool StudioBannerView::hasButtons(const StudioBannerItem& item)
{
    return std::any_of(item.actions.begin(), item.actions.end(), [](const BannerAction& a) { return label(a).has_value(); });
}

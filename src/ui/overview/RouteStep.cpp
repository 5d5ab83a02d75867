/*
 * Shows one station with its texts and an optional help link, either in a row or stacked. The
 * constructor builds the child widgets once; set() then fills them, hides the empty ones and turns
 * the same box layouts to the asked direction. The node's shown() state drives the tint of the
 * disc and the label, while its own state drives the badge. set() reads the scale factor at the
 * time of the call, so the gap between disc and texts follows a new factor at the next set().
 */
#include "ui/overview/RouteStep.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/StateBadge.h"

namespace {

// Unknown doesn't count, so such a station keeps the neutral look.
bool attention(Health::State state)
{
    return state == Health::State::warn || state == Health::State::bad;
}

} // namespace

// The station's disc with its symbol and the badge of its own state.
class RouteStep::Disc : public QWidget {
public:
    Disc()
    {
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            setFixedSize(Boxes::px(52, s), Boxes::px(52, s));
            update();
        });
    }
    void set(const RouteNode& node)
    {
        m_node = node;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        const double s = m_scale;
        const Health::State shown = m_node.shown();
        const bool hot = attention(shown);
        // RouteStep::color() gives an invalid colour for unknown, but it is asked here just for
        // warn and bad.
        const QColor tint = hot ? RouteStep::color(shown) : look.text;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(0.5, 0.5, 46 * s - 1, 46 * s - 1);
        p.setPen(QPen(hot ? Palette::alpha(tint, 0.75) : look.hair2, 1));
        p.setBrush(hot ? Palette::alpha(tint, 0.13) : look.well);
        p.drawEllipse(disc);
        p.setPen(hot ? tint : look.text);
        p.setFont(KitFont::icons(19 * 1.15, s));
        p.drawText(disc, Qt::AlignCenter, Icons::material(m_node.symbol));

        // At factor 1 the badge spans 31 to 49 and its ring reaches 51, which is why the widget is
        // 52 across though the disc takes 46. The badge may differ in colour from the tint, which
        // follows shown().
        StateBadge::paint(p, QRectF(28 * s + 3 * s, 28 * s + 3 * s, 18 * s, 18 * s), m_node.state, look.ring, 8.5, s);
    }

private:
    RouteNode m_node;
    double m_scale = 1;
};

RouteStep::RouteStep(std::function<void()> onFix, QWidget* parent)
    : QWidget(parent)
    , m_disc(new Disc)
    , m_name(new TextLabel(15, QFont::DemiBold))
    , m_label(new TextLabel(14, QFont::Medium))
    , m_warn(new TextLabel(13, QFont::Normal))
    , m_detail((new TextLabel(13, QFont::Normal))->secondary())
    , m_dotBeforeFix((new TextLabel(13, QFont::Normal, QStringLiteral(" · ")))->secondary())
    , m_fix(new LinkButton(QStringLiteral("ดูวิธีแก้"), UIText::callout))
{
    m_warn->setColor(Palette::orange());
    m_fix->setToolTip(QStringLiteral("เปิดคู่มือที่ข้อแก้ปัญหานี้"));
    // onFix must hold a function, as it is called on each click without a test.
    connect(m_fix, &QAbstractButton::clicked, this, [onFix = std::move(onFix)] { onFix(); });
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->addWidget(m_disc, 0, Qt::AlignCenter);
    auto* texts = Boxes::column(1);
    m_texts = texts;
    texts->addWidget(m_name);
    texts->addWidget(m_label);
    m_detailBox = new QBoxLayout(QBoxLayout::LeftToRight);
    // In a row the gaps come from the " · " texts, so the layout adds none.
    m_detailBox->setSpacing(0);
    m_detailBox->addWidget(m_warn);
    m_detailBox->addWidget(m_detail);
    m_detailBox->addWidget(m_dotBeforeFix);
    m_detailBox->addWidget(m_fix);
    texts->addLayout(m_detailBox);
    m_box->addLayout(texts);
}

QColor RouteStep::color(Health::State state)
{
    // An invalid colour stands for "no state colour"; set() turns that case into nullopt and the
    // secondary look instead.
    return state == Health::State::unknown ? QColor() : Palette::health(state);
}

QString RouteStep::detailText() const
{
    // isVisibleTo() asks whether a label would show along with this widget, so the answer holds
    // even while the window is closed.
    return (m_warn->isVisibleTo(this) ? m_warn->text() : QString()) +
           (m_detail->isVisibleTo(this) ? m_detail->text() : QString());
}

void RouteStep::set(const RouteNode& node, bool vertical)
{
    const double s = UIScale::shared().factor();
    m_node = node;
    m_disc->set(node);
    const Health::State shown = node.shown();
    const bool hot = attention(shown);
    m_name->setTextIfChanged(node.name);
    m_label->setTextIfChanged(node.label);
    m_label->setFont(KitFont::sized(14, s, hot ? QFont::DemiBold : QFont::Medium));
    m_label->setColor(shown == Health::State::unknown ? std::nullopt : std::optional(color(shown)));
    m_label->setSecondary(shown == Health::State::unknown);

    const bool both = !node.detailWarn.isEmpty() && !node.detail.isEmpty();
    m_warn->setTextIfChanged(node.detailWarn);
    m_warn->setVisible(!node.detailWarn.isEmpty());
    // The separator belongs to the detail's own text: in a row, warning "A" and detail "B" read "A
    // · B". Stacked, each has its own line and needs no dot.
    m_detail->setTextIfChanged((both && !vertical ? QStringLiteral(" · ") : QString()) + node.detail);
    m_detail->setVisible(!node.detail.isEmpty());
    m_dotBeforeFix->setVisible(node.fixLink && !vertical);
    m_fix->setVisible(node.fixLink);

    m_vertical = vertical;
    m_box->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_box->setSpacing(Boxes::px(vertical ? 10 : 14, s));
    m_detailBox->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const Qt::Alignment align = vertical ? Qt::AlignHCenter : Qt::AlignLeft;
    // Both alignments are needed: the label's own places its lines of text, the layout's places
    // the label in the column.
    for (TextLabel* label : {m_name, m_label, m_warn, m_detail}) {
        label->setAlignment(align | Qt::AlignVCenter);
        m_texts->setAlignment(label, align);
    }
    m_label->maxLines(vertical ? 2 : 0);
    m_label->setWordWrap(vertical);
    // QLayout::setAlignment() finds just a layout's direct widgets, so those inside m_detailBox
    // need their own pass. The dot is left out, being hidden when stacked.
    for (QWidget* w : {static_cast<QWidget*>(m_warn), static_cast<QWidget*>(m_detail), static_cast<QWidget*>(m_fix)})
        m_detailBox->setAlignment(w, align);
}

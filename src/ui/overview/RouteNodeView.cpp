/*
 * Shows one station as a centred column and lets a parent line its label up with those of its
 * neighbours. set() passes the node's symbol, state and texts on to the child widgets. For the
 * alignment, the parent first gives the view its width, asks nameHeight() for the natural height,
 * then hands the row's common height to setNameHeight(), which fills the difference under the
 * name. heightFor() predicts the resulting total without changing the layout.
 */
#include "ui/overview/RouteNodeView.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Icons.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/StateBadge.h"

#include <QSpacerItem>

#include <algorithm>

namespace {
// Room on each side of the disc for the badge that juts out of it.
constexpr double kSide = 6;
} // namespace

// The neutral disc, 44 across, with the badge at its bottom-trailing corner
// moved 4 right and 3 down.
class RouteNodeView::Disc : public QWidget {
public:
    Disc()
    {
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            // At factor 1 this is 56 by 49. The badge is a child of this widget and its ring ends
            // at 54 + 2 across and 47 + 2 down, so a smaller size would clip it.
            setFixedSize(Boxes::px(44 + 2 * kSide, s), Boxes::px(44 + 3, s) + 2);
            update();
        });
    }
    void set(const QString& symbol)
    {
        m_symbol = symbol;
        update();
    }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        const double s = m_scale;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-point inset keeps the 1-wide outline inside the 44 × s circle.
        const QRectF disc(kSide * s + 0.5, 0.5, 44 * s - 1, 44 * s - 1);
        p.setPen(QPen(look.hairline, 1));
        p.setBrush(look.well);
        p.drawEllipse(disc);
        p.setPen(Palette::alpha(look.text, 0.8));
        p.setFont(KitFont::icons(18 * 1.15, s));
        p.drawText(disc, Qt::AlignCenter, Icons::material(m_symbol));
    }

private:
    QString m_symbol;
    double m_scale = 1;
};

RouteNodeView::RouteNodeView(QWidget* parent)
    : QWidget(parent)
    , m_disc(new Disc)
    , m_badge(new StateBadge(m_disc))
    , m_name((new TextLabel(UIText::caption))->weight(QFont::DemiBold)->wrap())
    , m_label((new TextLabel(UIText::caption2))->wrap())
    , m_pad(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    auto* column = Boxes::column(spacing, this);
    column->addWidget(m_disc, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
    column->addItem(m_pad);
    column->addWidget(m_label);
    column->addStretch(1);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Boxes::scaled(this, [this](double s) {
        // The badge's disc (17 across) ends 4 right and 3 below the disc's
        // bottom-trailing corner; its ring reaches 2 further.
        const double right = (kSide + 44 + 4) * s, bottom = (44 + 3) * s;
        // The badge sits in no layout, so it has to be moved again at each new factor. At factor 1
        // it goes to (35, 28): 54 - 17 - 2 and 47 - 17 - 2.
        m_badge->move(int(right - 17 * s - 2), int(bottom - 17 * s - 2));
    });
}

void RouteNodeView::set(const RouteNode& node)
{
    m_node = node;
    m_disc->set(node.symbol);
    m_badge->set(node.state);
    m_name->setTextIfChanged(node.name);
    m_label->setTextIfChanged(node.label);
    using S = Health::State;
    m_label->setColor(node.state == S::warn ? std::optional(Palette::orange())
                      : node.state == S::bad ? std::optional(Palette::red())
                                             : std::nullopt);
    m_label->setSecondary(node.state == S::ok || node.state == S::unknown);
}

int RouteNodeView::nameHeight(int width) const
{
    return m_name->heightForWidth(width);
}

int RouteNodeView::heightFor(int width, int nameHeight) const
{
    // There are just two gaps, because a box layout puts no spacing around spacer items such as
    // m_pad. With the disc 49 high, a name row of 30 and a label of 15 the sum is 49 + 10 + 30 +
    // 15 = 104.
    return m_disc->height() + 2 * spacing + nameHeight + m_label->heightForWidth(width);
}

void RouteNodeView::setNameHeight(int height)
{
    // Measured at the current width, so the view must be resized before this call. A row of 32
    // over a name of 16 gives a pad of 16; a name taller than the row gives 0.
    const int pad = std::max(0, height - m_name->heightForWidth(width()));
    if (pad == m_pad->sizeHint().height())
        return;
    m_pad->changeSize(0, pad, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // changeSize() doesn't tell the layout by itself; without this the old pad would stay in
    // place.
    layout()->invalidate();
}

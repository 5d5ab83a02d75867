/*
 * Builds the title row of the page and keeps it within the width it is given. A snapshot supplies
 * the date line and decides whether the clock runs or stands still at the snapshot's moment. Both
 * a resize and a change of text scale lead to fitHint(), which compares the needed width with the
 * real one and shows or hides the keyboard hint.
 */
#include "ui/overview/OvHeader.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Card.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/overview/LiveClock.h"

#include <cmath>

namespace {

// A key cap: the key's text at 12 on a small well-coloured rounded square.
class KeyCap : public QWidget {
public:
    explicit KeyCap(const QString& key)
        : m_key(key)
    {
        // The cap's width is measured from its text at the current scale, plus 5 points of padding
        // on either side, and rounded up so that the text is not cut.
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            const double w = QFontMetricsF(KitFont::sized(12, s)).horizontalAdvance(m_key) + 10 * s;
            setFixedSize(static_cast<int>(std::ceil(w)), Boxes::px(18, s));
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        Card::paintShape(p, rect(), 5 * m_scale, look.well2, std::nullopt, 0, look.hair2);
        p.setPen(look.secondary);
        p.setFont(KitFont::sized(12, m_scale));
        p.drawText(rect(), Qt::AlignCenter, m_key);
    }

private:
    QString m_key;
    double m_scale = 1;
};

} // namespace

OvHeader::OvHeader(std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent)
    , m_date((new TextLabel(14, QFont::Normal))->secondary())
    , m_clock(new LiveClock(std::move(clock)))
    , m_titles(new QWidget)
    , m_right(new QWidget)
    , m_hint(new QWidget)
{
    auto* titles = Boxes::column(0, m_titles);
    titles->addWidget(new TextLabel(30, QFont::Bold, QStringLiteral("ภาพรวม")));
    titles->addWidget(m_date);

    auto* hint = Boxes::row(0, m_hint);
    hint->addWidget((new TextLabel(13, QFont::Normal, QStringLiteral("ขนาดตัวอักษร")))->secondary());
    hint->addWidget(new KeyCap(QStringLiteral("Ctrl +")));
    hint->addWidget(new KeyCap(QStringLiteral("Ctrl \u2212")));

    auto* right = Boxes::row(0, m_right);
    right->addWidget(m_clock);
    right->addWidget(new Boxes::Divider(18));
    right->addWidget(m_hint);
    right->addWidget(new TextSizeControl);

    auto* row = Boxes::row(0, this);
    row->addWidget(m_titles);
    row->addStretch(1);
    row->addWidget(m_right);
    Boxes::scaled(this, [this, titles, hint, right, row](double s) {
        titles->setSpacing(Boxes::px(4, s));
        hint->setSpacing(Boxes::px(6, s));
        right->setSpacing(Boxes::px(14, s));
        row->setSpacing(Boxes::px(14, s));
        fitHint();
    });
}

void OvHeader::show(const OverviewSnapshot& snap)
{
    m_date->setTextIfChanged(snap.dateLine);
    // An empty optional lets the clock run; a value freezes it at snap.now.
    m_clock->setFixed(snap.liveClock ? std::nullopt : std::optional(snap.now));
}

void OvHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHint();
}

void OvHeader::fitHint()
{
    const double s = UIScale::shared().factor();
    const int spacing = Boxes::px(14, s);
    // The sum takes in the hint whether or not it is hidden now, because findChildren also returns
    // hidden widgets. The answer therefore depends on the width alone, and the hint cannot flicker
    // between two states as its own visibility changes.
    int withHint = m_titles->sizeHint().width() + Boxes::px(12, s) + spacing;
    for (QWidget* w : m_right->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        withHint += w->sizeHint().width() + spacing;
    const bool fits = withHint <= width();
    // Visibility is touched just when it differs from the wanted state, which avoids needless
    // layout passes during a resize.
    if (m_hint->isHidden() == fits)
        m_hint->setVisible(fits);
}

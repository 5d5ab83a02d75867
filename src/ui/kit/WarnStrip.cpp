#include "ui/kit/WarnStrip.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Icons.h"
#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>

namespace {

// The orange square with a black symbol.
class WarnIcon : public QWidget {
public:
    explicit WarnIcon(const QString& symbol)
        : m_symbol(symbol)
    {
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            setFixedSize(Boxes::px(34, s), Boxes::px(34, s));
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::orange());
        p.drawRoundedRect(QRectF(rect()), 8 * m_scale, 8 * m_scale);
        p.setPen(QColor(0, 0, 0, 204));
        p.setFont(KitFont::icons(16 * 1.15, m_scale));
        p.drawText(rect(), Qt::AlignCenter, Icons::material(m_symbol));
    }

private:
    QString m_symbol;
    double m_scale = 1;
};

} // namespace

WarnStrip::WarnStrip(const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_title((new TextLabel(15, QFont::DemiBold))->wrap())
    , m_detail((new TextLabel(13, QFont::Normal))->secondary()->wrap())
    , m_texts(new QWidget)
    , m_buttons(new QWidget)
    , m_buttonRow(Boxes::row(10, m_buttons))
    , m_rule(new HLine)
{
    auto* texts = Boxes::column(0, m_texts);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    m_rule->setColor(Palette::alpha(Palette::orange(), 0.22));

    auto* column = Boxes::column(0, this);
    m_top = Boxes::row();
    m_top->addWidget(new WarnIcon(symbol), 0, Qt::AlignTop);
    m_top->addWidget(m_texts, 1);
    column->addLayout(m_top);
    column->addWidget(m_rule);
    m_bottom = Boxes::row();
    m_bottom->addStretch(1);
    m_bottom->addWidget(m_buttons);
    column->addLayout(m_bottom);
    Boxes::scaled(this, [=, this](double s) {
        column->setContentsMargins(Boxes::px(16, s), Boxes::px(12, s), Boxes::px(16, s), Boxes::px(12, s));
        column->setSpacing(Boxes::px(12, s));
        m_top->setSpacing(Boxes::px(14, s));
        texts->setSpacing(Boxes::px(2, s));
        m_buttonRow->setSpacing(Boxes::px(10, s));
        arrange();
    });
}

QString WarnStrip::title() const
{
    return m_title->text();
}

QString WarnStrip::detail() const
{
    return m_detail->text();
}

void WarnStrip::setTexts(const QString& title, const QString& detail)
{
    m_title->setTextIfChanged(title);
    m_detail->setTextIfChanged(detail);
    arrange();
}

bool WarnStrip::anyButton() const
{
    for (int i = 0; i < m_buttonRow->count(); ++i) {
        if (QWidget* w = m_buttonRow->itemAt(i)->widget(); w && !w->isHidden())
            return true;
    }
    return false;
}

void WarnStrip::arrange()
{
    const double s = UIScale::shared().factor();
    const auto lineWidth = [](const TextLabel* label) {
        return QFontMetrics(label->font()).horizontalAdvance(label->text());
    };
    const bool buttons = anyButton();
    const int need = Boxes::px(32 + 34 + 14, s) + std::max(lineWidth(m_title), lineWidth(m_detail)) +
                     (buttons ? Boxes::px(12, s) + m_buttons->sizeHint().width() : 0);
    const bool oneRow = need <= width();
    m_rule->setVisible(!oneRow && buttons);
    m_buttons->setVisible(buttons);
    if (oneRow == m_oneRow && (oneRow ? m_top->indexOf(m_buttons) >= 0 : m_bottom->indexOf(m_buttons) >= 0))
        return;
    m_oneRow = oneRow;
    m_top->removeWidget(m_buttons);
    m_bottom->removeWidget(m_buttons);
    if (oneRow) {
        m_top->addWidget(m_buttons, 0, Qt::AlignVCenter);
        m_top->setAlignment(m_texts, Qt::AlignVCenter);
    } else {
        m_bottom->addWidget(m_buttons);
        m_top->setAlignment(m_texts, Qt::Alignment());
    }
}

void WarnStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void WarnStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor orange = Palette::orange();
    Card::paintShape(p, rect(), 12 * UIScale::shared().factor(), Qt::transparent, orange, 0.09,
                     Palette::alpha(orange, 0.35));
}

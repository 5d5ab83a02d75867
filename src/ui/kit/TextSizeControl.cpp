/*
 * Lays out two step keys around a percent key and ties them to the shared UIScale. Clicks go
 * straight to UIScale; its factorChanged signal then comes back through refresh(), which sets the
 * percent text and whether the step keys can be pressed. Watchers on the same object feed the
 * m_scale that sizes and painting read, so text, padding and corners grow together.
 */
#include "ui/kit/TextSizeControl.h"

#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

// One key: a label on a rounded well that lightens on hover and press.
class Key : public QAbstractButton {
public:
    Key(const QString& label, double points, double width, QFont::Weight weight, bool well)
        : m_points(points)
        , m_width(width)
        , m_weight(weight)
        , m_well(well)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        // With WA_Hover Qt repaints the key as the pointer enters and leaves; paintEvent() reads
        // underMouse(), and its highlight would otherwise lag behind.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        UIScale::shared().watch(this, [this](double s) {
            // Stored before updateGeometry(), because the layout then asks sizeHint() again and
            // that computes from m_scale.
            m_scale = s;
            updateGeometry();
            update();
        });
    }

    QSize sizeHint() const override
    {
        const QFont f = KitFont::sized(m_points, m_scale, m_weight);
        const double textW = QFontMetricsF(f).horizontalAdvance(text()) + 12 * m_scale;
        // m_width is a minimum that longer text outgrows: at scale 1 a 34-point key with 20 points
        // of text gets max(34, 32) = 34, with 30 points max(34, 42) = 42.
        return {static_cast<int>(std::ceil(std::max(m_width * m_scale, textW))),
                static_cast<int>(std::ceil(28 * m_scale))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = 6 * m_scale;
        if (m_well) {
            p.setPen(Qt::NoPen);
            p.setBrush(look.well);
            p.drawRoundedRect(QRectF(rect()), r, r);
        }
        // A press outranks hover, and a disabled key gets neither.
        const double highlight = isEnabled() ? (isDown() ? 0.12 : (underMouse() ? 0.06 : 0.0)) : 0.0;
        if (highlight > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::alpha(look.text, highlight));
            p.drawRoundedRect(QRectF(rect()), r, r);
        }
        p.setPen(isEnabled() ? look.text : Palette::alpha(look.secondary, 0.5));
        p.setFont(KitFont::sized(m_points, m_scale, m_weight));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    double m_points;
    double m_width;
    QFont::Weight m_weight;
    bool m_well;
    double m_scale = 1;
};

// The 1-point divider, 16 high, with 2 on each side.
QWidget* divider()
{
    auto* line = new HLine(nullptr, Qt::Vertical);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Held to whole pixels: at factor 1.45, 16 becomes 23.2 and is set as 23.
    UIScale::shared().watch(line, [line](double s) { line->setFixedHeight(static_cast<int>(std::round(16 * s))); });
    return line;
}

} // namespace

TextSizeControl::TextSizeControl(QWidget* parent)
    : QFrame(parent)
    , m_smaller(new Key(QStringLiteral("A−"), 13, 34, QFont::DemiBold, true))
    , m_percent(new Key(QString(), 13, 52, QFont::Medium, false))
    , m_bigger(new Key(QStringLiteral("A+"), 15, 34, QFont::DemiBold, true))
{
    m_smaller->setToolTip(QStringLiteral("ย่อตัวอักษร (Ctrl+−)"));
    m_percent->setToolTip(QStringLiteral("กลับขนาดปกติ 100% (Ctrl+0)"));
    m_bigger->setToolTip(QStringLiteral("ขยายตัวอักษร (Ctrl++)"));
    setToolTip(QStringLiteral("ขนาดตัวอักษร · Ctrl+− / Ctrl++ · Ctrl+0 = 100%"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_smaller);
    row->addWidget(divider(), 0, Qt::AlignVCenter);
    row->addWidget(m_percent);
    row->addWidget(divider(), 0, Qt::AlignVCenter);
    row->addWidget(m_bigger);
    // The 2-point pads around each divider are the row's spacing.
    UIScale::shared().watch(this, [this, row](double s) {
        m_scale = s;
        // One rounded value serves as margin and spacing, so all gaps stay equal: at factor 1.45,
        // 2.9 becomes 3.
        const int pad = static_cast<int>(std::round(2 * s));
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(pad);
        refresh();
        update();
    });
    connect(&UIScale::shared(), &UIScale::factorChanged, this, &TextSizeControl::refresh);

    auto& scale = UIScale::shared();
    connect(m_smaller, &QAbstractButton::clicked, &scale, &UIScale::smaller);
    connect(m_bigger, &QAbstractButton::clicked, &scale, &UIScale::bigger);
    // The reference is to the shared object itself, not to a local copy, so the lambda stays valid
    // after the constructor returns.
    connect(m_percent, &QAbstractButton::clicked, &scale, [&scale] { scale.setFactor(1.0); });
}

void TextSizeControl::refresh()
{
    // Only copies state out of UIScale, so it may run from both the watcher and the signal, in
    // either order.
    const auto& scale = UIScale::shared();
    m_smaller->setEnabled(scale.canSmaller());
    m_bigger->setEnabled(scale.canBigger());
    m_percent->setText(scale.percentText());
    // The key widens once its text outgrows the 52-point minimum, so the layout has to ask for its
    // size again.
    m_percent->updateGeometry();
}

void TextSizeControl::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    // The radius is the keys' 6 plus the 2-point pad, which keeps the frame's corners concentric
    // with theirs, apart from pixel rounding.
    Card::paintShape(p, rect(), 8 * m_scale, look.card, std::nullopt, 0, look.hairline);
}

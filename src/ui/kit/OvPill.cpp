/*
 * Paints a capsule label whose size follows its text, mark and the text-size factor. One table of
 * unscaled metrics feeds both the size hint and the painting, which multiply by the same factor,
 * so what is drawn fits what was asked for. Changes that affect the width therefore request a new
 * geometry as well as a repaint.
 */
#include "ui/kit/OvPill.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

// Delegates to the other constructor so that the size policy and the scale watcher are set up
// once.
OvPill::OvPill(const QString& text, const QColor& color, bool dot, QWidget* parent)
    : OvPill(Size::small, dot ? Mark::dot : Mark::none, parent)
{
    m_text = text;
    m_color = color;
}

OvPill::OvPill(Size size, Mark mark, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_mark(mark)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void OvPill::set(const QString& text, const QColor& color, const std::optional<QColor>& fill)
{
    if (m_text == text && m_color == color && m_fill == fill)
        return;
    m_text = text;
    m_color = color;
    m_fill = fill;
    updateGeometry();
    update();
}

void OvPill::setMark(Mark mark)
{
    if (m_mark == mark)
        return;
    m_mark = mark;
    updateGeometry();
    update();
}

OvPill::Metrics OvPill::metrics() const
{
    // Values follow the field order of Metrics: height, text, margin, dot, gap, fill. A ring needs
    // 12 for its mark where a dot takes 8.
    if (m_size == Size::large)
        return {30, 14, 13, m_mark == Mark::ring ? 12.0 : 8.0, 8, 0.14};
    return {24, 12, 10, 7, 6, 0.15};
}

QSize OvPill::sizeHint() const
{
    const Metrics m = metrics();
    const double textW = QFontMetricsF(KitFont::sized(m.text, m_scale, QFont::DemiBold)).horizontalAdvance(m_text);
    // A small pill with a dot and a 40-wide text at scale 1 is 2 × 10 + (7 + 6) + 40 = 73 wide;
    // without a mark it is 60.
    const double markW = m_mark == Mark::none ? 0 : (m.dot + m.gap) * m_scale;
    return {static_cast<int>(std::ceil(2 * m.margin * m_scale + markW + textW)),
            static_cast<int>(std::ceil(m.height * m_scale))};
}

void OvPill::paintEvent(QPaintEvent*)
{
    const Metrics m = metrics();
    const double s = m_scale;
    const QColor fill = m_fill.value_or(m_color);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::alpha(fill, m.fill));
    // Half the height as radius makes the ends full half circles.
    const double r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
    double x = m.margin * s;
    const double d = m.dot * s;
    const QRectF mark(x, (height() - d) / 2, d, d);
    if (m_mark == Mark::dot) {
        p.setBrush(m_color);
        p.drawEllipse(mark);
    } else if (m_mark == Mark::ring) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Palette::alpha(fill, 0.6), 1));
        // Pulled in by half the pen's width, so the outline stays inside the mark's square.
        p.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // At scale 1 the 12-point ring leaves a dot of 12 − 2 × 3 = 6.
        p.drawEllipse(mark.adjusted(3 * s, 3 * s, -3 * s, -3 * s));
    }
    if (m_mark != Mark::none)
        x += d + m.gap * s;
    p.setPen(m_color);
    p.setFont(KitFont::sized(m.text, s, QFont::DemiBold));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

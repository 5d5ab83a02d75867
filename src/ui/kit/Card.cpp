/*
 * Provides the card frame whose content goes into body(). The look picks radius and tint strengths
 * at paint time, and paintShape() is static so that other widgets can draw the same shape.
 */
#include "ui/kit/Card.h"

#include "ui/kit/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

Card::Card(QWidget* parent, Look look, int padding)
    : QFrame(parent)
    , m_look(look)
    , m_body(new QVBoxLayout(this))
{
    // The overview look ignores the padding argument.
    const int pad = look == Look::overview ? 0 : padding;
    m_body->setContentsMargins(pad, pad, pad, pad);
    m_body->setSpacing(8);
    // With Maximum the card grows no taller than its size hint; setFill() switches this policy.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Card::setTint(const std::optional<QColor>& tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

void Card::setFill(bool fill)
{
    setSizePolicy(QSizePolicy::Preferred, fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
}

void Card::paintShape(QPainter& p, const QRectF& rect, double radius, const QColor& fill,
                      const std::optional<QColor>& tint, double tintOpacity, const QColor& border)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    if (tint) {
        p.setBrush(Palette::alpha(*tint, tintOpacity));
        p.drawRoundedRect(rect, radius, radius);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(border, 1));
    // A 1-point pen is centred on its path, so insetting by 0.5 keeps the stroke inside the
    // rectangle. The radius shrinks by the same 0.5 to keep the corners concentric.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

void Card::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const bool ov = m_look == Look::overview;
    const QColor border = m_tint ? Palette::alpha(*m_tint, ov ? 0.35 : 0.45) : look.hairline;
    QPainter p(this);
    paintShape(p, rect(), ov ? 14 : 12, look.card, m_tint, ov ? 0.08 : 0.09, border);
}

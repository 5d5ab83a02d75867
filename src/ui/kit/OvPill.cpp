#include "ui/kit/OvPill.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

OvPill::OvPill(const QString& text, const QColor& color, bool dot, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_dot(dot)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void OvPill::set(const QString& text, const QColor& color)
{
    if (m_text == text && m_color == color)
        return;
    m_text = text;
    m_color = color;
    updateGeometry();
    update();
}

QSize OvPill::sizeHint() const
{
    const double textW = QFontMetricsF(KitFont::sized(12, m_scale, QFont::DemiBold)).horizontalAdvance(m_text);
    const double dotW = m_dot ? 13 * m_scale : 0;
    return {static_cast<int>(std::ceil(20 * m_scale + dotW + textW)), static_cast<int>(std::ceil(24 * m_scale))};
}

void OvPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::alpha(m_color, 0.15));
    const double r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
    double x = 10 * m_scale;
    if (m_dot) {
        const double d = 7 * m_scale;
        p.setBrush(m_color);
        p.drawEllipse(QRectF(x, (height() - d) / 2, d, d));
        x += d + 6 * m_scale;
    }
    p.setPen(m_color);
    p.setFont(KitFont::sized(12, m_scale, QFont::DemiBold));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

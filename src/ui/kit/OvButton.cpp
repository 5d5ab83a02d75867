#include "ui/kit/OvButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

OvButton::OvButton(const QString& symbol, const QString& text, bool primary, bool small, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_primary(primary)
    , m_small(small)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void OvButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void OvButton::setLabel(const QString& text)
{
    if (this->text() == text)
        return;
    setText(text);
    updateGeometry();
}

void OvButton::setPrimary(bool primary)
{
    if (m_primary == primary)
        return;
    m_primary = primary;
    update();
}

QFont OvButton::textFont() const
{
    return KitFont::sized(m_small ? 13 : 14, m_scale, m_primary ? QFont::DemiBold : QFont::Medium);
}

QSize OvButton::sizeHint() const
{
    const double pad = (m_small ? 12 : 16) * m_scale;
    const double iconW = m_symbol.isEmpty() ? 0 : (m_small ? 13 : 14) * 1.15 * m_scale + 8 * m_scale;
    const double textW = QFontMetricsF(textFont()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(pad * 2 + iconW + textW)),
            static_cast<int>(std::ceil((m_small ? 30 : 38) * m_scale))};
}

void OvButton::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const double radius = (m_small ? 8 : 9) * m_scale;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.75 : (isEnabled() ? 1.0 : 0.5));
    p.setPen(m_primary ? QPen(Qt::NoPen) : QPen(look.hairline, 1));
    p.setBrush(m_primary ? look.accent : look.button);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QColor ink = m_primary ? QColor(Qt::white) : look.text;
    const double pad = (m_small ? 12 : 16) * m_scale;
    double x = pad;
    p.setPen(ink);
    if (!m_symbol.isEmpty()) {
        const double iconPts = (m_small ? 13 : 14) * 1.15;
        p.setFont(KitFont::icons(iconPts, m_scale));
        const QRectF box(x, 0, iconPts * m_scale, height());
        p.drawText(box, Qt::AlignCenter, Icons::material(m_symbol));
        x += box.width() + 8 * m_scale;
    }
    p.setFont(textFont());
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

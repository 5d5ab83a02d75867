#include "ui/kit/WarnButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kText = 14;
constexpr double kIcon = 14 * 1.15;

} // namespace

WarnButton::WarnButton(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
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

QSize WarnButton::sizeHint() const
{
    const double textW = QFontMetricsF(KitFont::sized(kText, m_scale, QFont::DemiBold)).horizontalAdvance(text());
    const double iconW = m_symbol.isEmpty() ? 0 : (kIcon + 8) * m_scale;
    return {static_cast<int>(std::ceil(28 * m_scale + iconW + textW)), static_cast<int>(std::ceil(32 * m_scale))};
}

void WarnButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.75 : (isEnabled() ? 1.0 : 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::orange());
    const double radius = 8 * m_scale;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setPen(QColor(0, 0, 0, 217));
    double x = 14 * m_scale;
    if (!m_symbol.isEmpty()) {
        p.setFont(KitFont::icons(kIcon, m_scale));
        const QRectF box(x, 0, kIcon * m_scale, height());
        p.drawText(box, Qt::AlignCenter, Icons::material(m_symbol));
        x += box.width() + 8 * m_scale;
    }
    p.setFont(KitFont::sized(kText, m_scale, QFont::DemiBold));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

#include "ui/ftppage/FTPButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

FTPButton::FTPButton(const QString& symbol, const QString& text, QWidget* parent)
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

QFont FTPButton::textFont() const
{
    return KitFont::sized(17, m_scale, QFont::DemiBold);
}

QFont FTPButton::iconFont() const
{
    return KitFont::icons(19, m_scale);
}

double FTPButton::gap() const
{
    return 10 * m_scale;
}

QSize FTPButton::sizeHint() const
{
    const double margin = 30 * m_scale;
    const double height = 52 * m_scale;
    double width = QFontMetricsF(textFont()).horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        width += QFontMetricsF(iconFont()).horizontalAdvance(Icons::material(m_symbol)) + gap();
    return {int(std::ceil(width + 2 * margin)), int(std::ceil(height))};
}

void FTPButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.8 : (isEnabled() ? 1.0 : 0.5));
    const double radius = 12 * m_scale;
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::of(this).accent);
    p.drawRoundedRect(QRectF(rect()), radius, radius);

    p.setPen(Qt::white);
    const QString icon = m_symbol.isEmpty() ? QString() : Icons::material(m_symbol);
    const double iconW = icon.isEmpty() ? 0 : QFontMetricsF(iconFont()).horizontalAdvance(icon) + gap();
    const double textW = QFontMetricsF(textFont()).horizontalAdvance(text());
    double x = (width() - iconW - textW) / 2;
    if (!icon.isEmpty()) {
        p.setFont(iconFont());
        p.drawText(QRectF(x, 0, iconW - gap(), height()), Qt::AlignCenter, icon);
        x += iconW;
    }
    p.setFont(textFont());
    p.drawText(QRectF(x, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

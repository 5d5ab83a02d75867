/*
 * Draws a square button with one centred symbol. The text-size factor is kept in m_scale, from
 * which both the size hint and the painting are worked out.
 */
#include "ui/ftppage/FTPIconButton.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

FTPIconButton::FTPIconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setToolTip(help);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        // The size hint depends on m_scale, so the layout must ask again; the repaint alone would
        // keep the old square.
        updateGeometry();
        update();
    });
}

void FTPIconButton::setSymbol(const QString& symbol, const std::optional<QColor>& color)
{
    // Leaving out the colour clears an earlier one, and that counts as a change too.
    if (symbol == m_symbol && color == m_color)
        return;
    m_symbol = symbol;
    m_color = color;
    update();
}

QSize FTPIconButton::sizeHint() const
{
    // Rounded up: at a factor of 1.1, 35.2 becomes 36.
    const int side = int(std::ceil(32 * m_scale));
    return {side, side};
}

void FTPIconButton::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    // The pressed state is tested first; the opacity covers box and symbol alike.
    p.setOpacity(isDown() ? 0.6 : (isEnabled() ? 1.0 : 0.5));
    FTPBox::paint(p, QRectF(rect()), 8 * m_scale, FTPPalette::of(this).ibtn, look.hairline);
    p.setPen(m_color.value_or(look.secondary));
    p.setFont(KitFont::icons(16, m_scale));
    p.drawText(rect(), Qt::AlignCenter, Icons::material(m_symbol));
}

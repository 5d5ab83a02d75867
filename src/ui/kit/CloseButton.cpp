/*
 * Paints a round button with an "xmark" icon and leaves click handling to QAbstractButton. The
 * scale watcher stores the factor that both the size hint and the icon font use.
 */
#include "ui/kit/CloseButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

CloseButton::CloseButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setToolTip(QStringLiteral("ซ่อน"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

QSize CloseButton::sizeHint() const
{
    // Rounding up keeps the circle from falling below its nominal size: a factor of 1.13 gives
    // 22.6, so 23 pixels.
    const int side = static_cast<int>(std::ceil(20 * m_scale));
    return {side, side};
}

void CloseButton::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to circle and icon alike, as the press feedback.
    p.setOpacity(isDown() ? 0.75 : 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(look.well);
    p.drawEllipse(QRectF(rect()));
    p.setPen(look.secondary);
    p.setFont(KitFont::icons(13, m_scale));
    p.drawText(rect(), Qt::AlignCenter, Icons::material(QStringLiteral("xmark")));
}

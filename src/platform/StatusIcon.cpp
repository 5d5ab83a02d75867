/*
 * Paints the status icon on a transparent canvas: first the themed symbol, recoloured to one
 * shade, then an optional dot over it. Both image() overloads only choose the dot's colour or its
 * absence and leave the painting to draw(). Sizes are in points; the device pixel ratio set on the
 * canvas turns them into pixels.
 */
#include "platform/StatusIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The widths add up: a symbol of up to 14 plus a dot of 7 fills the 21, so the two never overlap.
const QSizeF kSize(21, 16);
const int kSymbolSize = 14;
const qreal kDot = 7;

const QColor kGreen(52, 199, 89);
const QColor kOrange(255, 149, 0);
const QColor kRed(255, 59, 48);

// The symbol as a single-colour silhouette in the text colour.
QImage symbolImage(const QIcon& icon, qreal ratio)
{
    if (icon.isNull())
        return {};
    QImage img = icon.pixmap(QSize(kSymbolSize, kSymbolSize), ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // SourceIn keeps the alpha already in the image and replaces its colour, so the fill below
    // tints the symbol's shape and leaves the transparent parts clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), QGuiApplication::palette().color(QPalette::WindowText));
    return img;
}

QImage draw(const QIcon& symbol, const std::optional<QColor>& dot)
{
    // A screen ratio of 1 still gives 2, hence 42 × 32 pixels; a ratio of 3 is kept. Without an
    // application object the ratio is 2 and the symbol is left out, as pixmaps and the palette
    // need one.
    const qreal ratio = std::max<qreal>(2, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    QImage img((kSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QImage sym = qGuiApp ? symbolImage(symbol, ratio) : QImage();
    if (!sym.isNull()) {
        const qreal height = sym.height() / sym.devicePixelRatio();
        // Centred vertically on a whole point: a height of 14 gives an offset of 1, a height of 13
        // rounds 1.5 up to 2.
        p.drawImage(QPointF(0, std::round((kSize.height() - height) * 0.5)), sym);
    }
    if (dot) {
        // The dot's bottom edge sits half a point above the image's bottom.
        p.setPen(Qt::NoPen);
        p.setBrush(*dot);
        // With the constants above the dot spans 14 to 21 across and 8.5 to 15.5 down.
        p.drawEllipse(QRectF(kSize.width() - kDot, kSize.height() - 0.5 - kDot, kDot, kDot));
    }
    return img;
}

} // namespace

namespace StatusIcon {

QColor dotColor(LightLevel level)
{
    switch (level) {
    case LightLevel::ok:
        return kGreen;
    case LightLevel::warn:
        return kOrange;
    case LightLevel::bad:
        break;
    }
    return kRed;
}

QImage image(const QIcon& symbol, LightLevel level)
{
    return draw(symbol, dotColor(level));
}

QImage image(const QIcon& symbol, bool dot)
{
    return draw(symbol, dot ? std::optional<QColor>(kRed) : std::nullopt);
}

} // namespace StatusIcon

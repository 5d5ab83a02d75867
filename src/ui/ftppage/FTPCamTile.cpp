/*
 * Paints a camera's letter centred on a rounded square in the colour its index picks. set() and
 * the scale callback only store state and ask for a repaint; paintEvent() works out geometry and
 * font from that state each time.
 */
#include "ui/ftppage/FTPCamTile.h"

#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

FTPCamTile::FTPCamTile(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void FTPCamTile::set(const QString& letter, int colorIndex)
{
    if (letter == m_letter && colorIndex == m_index)
        return;
    m_letter = letter;
    m_index = colorIndex;
    setToolTip(QStringLiteral("กล้อง ") + letter);
    update();
}

QSize FTPCamTile::sizeHint() const
{
    const int side = int(std::ceil(m_size * m_scale));
    return {side, side};
}

void FTPCamTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box(0, 0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(FTPPalette::camera(m_index));
    p.drawRoundedRect(box, 0.28 * side, 0.28 * side);
    // With size 28 the letter starts at 15.68 points and loses 0.5 per pass while wider than 90%
    // of the side. The limit, 9.408, is tested before subtracting, so the smallest result is 9.18;
    // text still too wide is drawn anyway.
    double points = 0.56 * m_size;
    QFont font = KitFont::sized(points, m_scale, QFont::Bold);
    const double room = side * 0.9;
    while (points > 0.56 * m_size * 0.6 && QFontMetricsF(font).horizontalAdvance(m_letter) > room) {
        points -= 0.5;
        font = KitFont::sized(points, m_scale, QFont::Bold);
    }
    p.setFont(font);
    p.setPen(FTPPalette::cameraInk(m_index));
    p.drawText(box, Qt::AlignCenter, m_letter);
}

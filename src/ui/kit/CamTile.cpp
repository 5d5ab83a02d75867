/*
 * Paints a camera's letter on a coloured rounded square. The constructor and set() store the
 * letter and index, a scale watcher stores the factor, and paintEvent() derives colours and font
 * from them each time.
 */
#include "ui/kit/CamTile.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <array>
#include <cmath>

CamTile::CamTile(const QString& letter, int colorIndex, double size, QWidget* parent)
    : QWidget(parent)
    , m_index(colorIndex)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_letter = letter;
    setToolTip(QStringLiteral("กล้อง ") + letter);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void CamTile::set(const QString& letter, int colorIndex)
{
    if (letter == m_letter && colorIndex == m_index)
        return;
    m_letter = letter;
    m_index = colorIndex;
    setToolTip(QStringLiteral("กล้อง ") + letter);
    update();
}

QColor CamTile::color(int colorIndex)
{
    // blue, purple, teal, pink, indigo, brown, cyan, yellow
    static const std::array<QColor, 8> table{QColor(0, 122, 255),  QColor(175, 82, 222), QColor(48, 176, 199),
                                             QColor(255, 45, 85),  QColor(88, 86, 214),  QColor(162, 132, 94),
                                             QColor(50, 173, 230), QColor(255, 204, 0)};
    // The mask keeps the index inside the table for any value: 8 gives blue again and 9 purple.
    return table[static_cast<size_t>(colorIndex & 7)];
}

QColor CamTile::ink(int colorIndex)
{
    // Cyan and yellow, entries 6 and 7, get black at 80 % as their ink; the others get white.
    return (colorIndex & 7) >= 6 ? QColor(0, 0, 0, 204) : QColor(Qt::white);
}

QSize CamTile::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size * m_scale));
    return {side, side};
}

void CamTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box(0, 0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(color(m_index));
    p.drawRoundedRect(box, 0.28 * side, 0.28 * side);
    double points = 0.56 * m_size;
    QFont font = KitFont::sized(points, m_scale, QFont::Bold);
    const double room = side * 0.9;
    const double want = QFontMetricsF(font).horizontalAdvance(m_letter);
    // Text width grows about in step with font size, so room / want is the factor that fits. At
    // size 28 and factor 1 the room is 25.2; a text 36 wide gives 0.7 and about 11 points. Below
    // 0.6 the shrinking stops, and longer text may pass the edge.
    if (want > room)
        font = KitFont::sized(points * std::max(0.6, room / want), m_scale, QFont::Bold);
    p.setFont(font);
    p.setPen(ink(m_index));
    p.drawText(box, Qt::AlignCenter, m_letter);
}

/*
 * Places a list of tiles by index in a grid computed from width, gap and cap. cells() does the
 * arithmetic for both the height reported to layouts and the rectangles in place(), so the two
 * agree. A change of gap or cap announces a new size and places the tiles again.
 */
#include "ui/overview/PhotoMosaic.h"

#include <cmath>

PhotoMosaic::PhotoMosaic(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PhotoMosaic::setTiles(const QList<QWidget*>& tiles)
{
    m_tiles = tiles;
    for (QWidget* tile : tiles)
        tile->setParent(this);
    place();
}

void PhotoMosaic::setGap(double gap)
{
    m_gap = gap;
    updateGeometry();
    place();
}

void PhotoMosaic::setCap(std::optional<double> cap)
{
    if (cap == m_cap)
        return;
    m_cap = cap;
    updateGeometry();
    place();
}

// At width 600 and gap 8, cell is (600 - 32) / 5 = 113.6, height about 75.7 and total about 159.5.
// A cap of 120 lowers height to (120 - 8) / 2 = 56 and leaves the cell width alone.
PhotoMosaic::Cells PhotoMosaic::cells(double width, double gap, std::optional<double> cap)
{
    Cells c;
    c.cell = std::max((width - 4 * gap) / 5, 10.0);
    c.height = c.cell * 2 / 3;
    if (cap && *cap < 2 * c.height + gap)
        c.height = std::max((*cap - gap) / 2, 10.0);
    c.total = 2 * c.height + gap;
    return c;
}

int PhotoMosaic::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(cells(width, m_gap, m_cap).total));
}

QSize PhotoMosaic::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize PhotoMosaic::minimumSizeHint() const
{
    return {100, heightForWidth(100)};
}

void PhotoMosaic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height follows the width; layouts that ignore height-for-width
    // learn it through the minimum.
    const int h = heightForWidth(width());
    if (minimumHeight() != h)
        setMinimumHeight(h);
    place();
}

void PhotoMosaic::place()
{
    const Cells c = cells(width(), m_gap, m_cap);
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        QRectF r;
        if (i == 0) {
            r = QRectF(0, 0, 2 * c.cell + m_gap, 2 * c.height + m_gap);
        } else {
            // Small tiles fill row by row from the third column: index 4 gives k = 0 and row = 1.
            const qsizetype k = (i - 1) % 3;
            const qsizetype row = (i - 1) / 3;
            r = QRectF((k + 2) * (c.cell + m_gap), row * (c.height + m_gap), c.cell, c.height);
        }
        m_tiles[i]->setGeometry(r.toRect());
    }
}

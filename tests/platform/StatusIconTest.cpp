#include "platform/StatusIcon.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The pixel at (x, y) points.
QColor at(const QImage& img, qreal x, qreal y)
{
    const qreal r = img.devicePixelRatio();
    return img.pixelColor(QPoint(static_cast<int>(x * r), static_cast<int>(y * r)));
}

// The dot's centre: 3.5 points in from the right edge, 4 points up from the bottom.
QColor dotPixel(const QImage& img)
{
    return at(img, 21 - 3.5, 16 - 4);
}

TEST(StatusIcon, DotColourFollowsTheLevel)
{
    for (const LightLevel level : {LightLevel::ok, LightLevel::warn, LightLevel::bad}) {
        const QImage img = StatusIcon::image(QIcon(), level);
        EXPECT_EQ(img.size() / img.devicePixelRatio(), QSize(21, 16));
        EXPECT_GE(img.devicePixelRatio(), 2); // sharp where a panel scales it up
        EXPECT_EQ(dotPixel(img), StatusIcon::dotColor(level));
    }
    EXPECT_EQ(StatusIcon::dotColor(LightLevel::warn), QColor(255, 149, 0));
}

TEST(StatusIcon, DotOrNoDot)
{
    EXPECT_EQ(dotPixel(StatusIcon::image(QIcon(), true)), StatusIcon::dotColor(LightLevel::bad));
    const QImage none = StatusIcon::image(QIcon(), false);
    // No symbol and no dot: nothing is drawn at all.
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(qAlpha(none.pixel(x, y)), 0) << x << "," << y;
}

TEST(StatusIcon, DotSitsInTheBottomRightCorner)
{
    const QImage img = StatusIcon::image(QIcon(), LightLevel::ok);
    EXPECT_EQ(at(img, 18, 2).alpha(), 0);  // top right stays empty
    EXPECT_EQ(at(img, 3, 12).alpha(), 0);  // bottom left stays empty
    EXPECT_GT(at(img, 17, 12).alpha(), 0); // the dot
}

// The symbol fills a 14-point square at the left, vertically centred, in
// the text colour whatever its own colours.
TEST(StatusIcon, SymbolIsDrawnInTheTextColourAtTheLeft)
{
    QPixmap square(14, 14);
    square.fill(Qt::magenta);
    const QImage img = StatusIcon::image(QIcon(square), false);
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(at(img, 7, 8), ink);
    EXPECT_EQ(at(img, 7, 0.5).alpha(), 0); // above the centred square
    EXPECT_EQ(at(img, 17, 8).alpha(), 0);  // right of it
}

} // namespace

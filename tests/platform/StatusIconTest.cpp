#include "platform/StatusIcon.h"

#include <gtest/gtest.h>

namespace {

// The dot's centre: 3.5 points in from the right edge, 4 points up from the bottom.
QColor dotPixel(const QImage& img)
{
    const qreal r = img.devicePixelRatio();
    return img.pixelColor(QPoint(static_cast<int>((21 - 3.5) * r), static_cast<int>((16 - 4) * r)));
}

TEST(StatusIcon, DotColourFollowsTheLevel)
{
    for (const LightLevel level : {LightLevel::ok, LightLevel::warn, LightLevel::bad}) {
        const QImage img = StatusIcon::image("no-such-icon-name", level);
        EXPECT_EQ(img.size() / img.devicePixelRatio(), QSize(21, 16));
        EXPECT_EQ(dotPixel(img), StatusIcon::dotColor(level));
    }
    EXPECT_EQ(StatusIcon::dotColor(LightLevel::warn), QColor(255, 149, 0));
}

TEST(StatusIcon, DotOrNoDot)
{
    EXPECT_EQ(dotPixel(StatusIcon::image("no-such-icon-name", true)), StatusIcon::dotColor(LightLevel::bad));
    const QImage none = StatusIcon::image("no-such-icon-name", false);
    // An unknown icon name and no dot: nothing is drawn at all.
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(qAlpha(none.pixel(x, y)), 0) << x << "," << y;
}

TEST(StatusIcon, DotSitsInTheBottomRightCorner)
{
    const QImage img = StatusIcon::image("no-such-icon-name", LightLevel::ok);
    EXPECT_EQ(qAlpha(img.pixel(18, 2)), 0);  // top right stays empty
    EXPECT_EQ(qAlpha(img.pixel(3, 12)), 0);  // bottom left stays empty
    EXPECT_GT(qAlpha(img.pixel(17, 12)), 0); // the dot
}

} // namespace

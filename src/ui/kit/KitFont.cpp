/*
 * Turns a design size in pixels into a QFont that comes out equally large at any logical DPI. A
 * text style is first resolved to a base size and weight, then goes through the same scaling path
 * as an explicit size. Text and icon fonts both end in one helper, so the growth factor and the
 * DPI conversion apply to the two alike.
 */
#include "ui/kit/KitFont.h"

#include <QGuiApplication>
#include <QScreen>

namespace KitFont {

namespace {

// Text is set a tenth larger than its size in points: Thai vowel and tone
// marks stay legible at the small caption sizes on Linux font rendering.
constexpr double kTextGrowth = 1.1;

double pointsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // A missing screen, or one reporting a DPI of 1 or less, falls back to 96, which also keeps
    // the division away from zero.
    return 72.0 / (dpi > 1 ? dpi : 96.0);
}

QFont make(const QStringList& families, double pixels, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    // Body text, 13 at scale 1: on 96 DPI 13 × 1.1 × 0.75 = 10.725 pt, on 120 DPI 13 × 1.1 × 0.6 =
    // 8.58 pt; both are 14.3 pixels high.
    font.setPointSizeF(pixels * kTextGrowth * pointsPerPixel());
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace

double base(UIText style)
{
    switch (style) {
    case UIText::largeTitle: return 26;
    case UIText::title: return 22;
    case UIText::title2: return 17;
    case UIText::title3: return 15;
    case UIText::headline: return 13;
    case UIText::body: return 13;
    case UIText::callout: return 12;
    case UIText::subheadline: return 11;
    case UIText::footnote: return 10;
    case UIText::caption: return 10;
    case UIText::caption2: return 10;
    }
    return 13;
}

QFont::Weight weight(UIText style)
{
    return style == UIText::headline ? QFont::DemiBold : QFont::Normal;
}

QFont text(UIText style, double scale, std::optional<QFont::Weight> w, Design design)
{
    return sized(base(style), scale, w.value_or(weight(style)), design);
}

QFont sized(double points, double scale, QFont::Weight weight, Design design)
{
    static const QStringList plain{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Thai"), QStringLiteral("Loma")};
    static const QStringList mono{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Thai"),
                                  QStringLiteral("Loma")};
    // Only mono has its own family list; plain and rounded share the other.
    QFont font = make(design == Design::mono ? mono : plain, points * scale, weight);
    if (design == Design::mono)
        font.setStyleHint(QFont::Monospace);
    return font;
}

QFont icons(double points, double scale)
{
    return make({QStringLiteral("Material Icons")}, points * scale, QFont::Normal);
}

} // namespace KitFont

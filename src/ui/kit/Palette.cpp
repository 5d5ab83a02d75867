/*
 * Builds the kit's colour set from a QPalette and maps states to fixed status colours. from()
 * copies the window, text and highlight colours, decides between dark and light, then fills the
 * surfaces, using translucent white or black for wells and hairlines so that they tint what lies
 * beneath. of() does this for a widget's current palette. tint() draws on both sources: accent and
 * secondary come from the instance, the rest from the static colours.
 */
#include "ui/kit/Palette.h"

#include <QWidget>

namespace {

QColor grey(double level, double opacity)
{
    return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level), static_cast<float>(level),
                            static_cast<float>(opacity));
}

} // namespace

Palette Palette::from(const QPalette& palette)
{
    Palette p;
    p.page = palette.color(QPalette::Window);
    // lightness() runs from 0 to 255, so 127 is dark and 128 is light.
    p.dark = p.page.lightness() < 128;
    p.text = palette.color(QPalette::WindowText);
    p.secondary = palette.color(QPalette::PlaceholderText);
    p.tertiary = alpha(p.secondary, 0.5);
    p.accent = palette.color(QPalette::Highlight);
    if (p.dark) {
        p.card = grey(1, 0.055);
        p.hairline = grey(1, 0.1);
        p.well = grey(1, 0.06);
        p.band = grey(0, 0.16);
        p.well2 = grey(1, 0.035);
        p.hair2 = grey(1, 0.12);
        p.button = grey(1, 0.09);
        p.ring = grey(0.14, 1);
    } else {
        p.card = grey(1, 1);
        p.hairline = grey(0, 0.09);
        p.well = grey(0, 0.04);
        p.band = grey(0, 0.025);
        p.well2 = grey(0, 0.025);
        p.hair2 = grey(0, 0.13);
        p.button = grey(0, 0.05);
        p.ring = grey(1, 1);
    }
    return p;
}

Palette Palette::of(const QWidget* widget)
{
    return from(widget->palette());
}

QColor Palette::green() { return {52, 199, 89}; }
QColor Palette::orange() { return {255, 149, 0}; }
QColor Palette::red() { return {255, 59, 48}; }
QColor Palette::gray() { return {142, 142, 147}; }
QColor Palette::yellow() { return {255, 204, 0}; }
QColor Palette::blue() { return {0, 122, 255}; }

QColor Palette::health(Health::State state)
{
    switch (state) {
    case Health::State::ok: return green();
    case Health::State::warn: return orange();
    case Health::State::bad: return red();
    case Health::State::unknown: return gray();
    }
    // Reached only by a value outside the enumerators, which then shows as unknown.
    return gray();
}

QColor Palette::level(LightLevel level)
{
    switch (level) {
    case LightLevel::ok: return green();
    case LightLevel::warn: return orange();
    case LightLevel::bad: return red();
    }
    return gray();
}

QColor Palette::alpha(QColor color, double opacity)
{
    // Multiplies the alpha the colour already has: 0.5 at an opacity of 0.5 becomes 0.25.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QColor Palette::tint(Tint tint) const
{
    switch (tint) {
    case Tint::accent: return accent;
    case Tint::green: return green();
    case Tint::orange: return orange();
    case Tint::red: return red();
    case Tint::gray: return gray();
    case Tint::secondary: return secondary;
    }
    return gray();
}

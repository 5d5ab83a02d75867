#pragma once

#include "platform/LightLevel.h"

#include <QColor>
#include <QImage>
#include <QString>

// The status icon's image: a theme icon drawn in the text colour, with a
// small coloured dot in its bottom-right corner. Drawn anew for every call.
// Main thread (it reads the application's palette and icon theme).
namespace StatusIcon {

// ok: green, warn: orange, bad: red.
QColor dotColor(LightLevel level);

// 21 × 16 points at the screen's pixel ratio; an icon name the theme does
// not know draws no icon.
QImage image(const QString& symbol, LightLevel level);
// The same with a red dot when `dot` is true and none otherwise.
QImage image(const QString& symbol, bool dot);

} // namespace StatusIcon

#pragma once

#include "platform/LightLevel.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The status icon's image: a symbol drawn in the text colour, with a small
// coloured dot in its bottom-right corner. Drawn anew for every call. Main
// thread (it reads the application's palette).
namespace StatusIcon {

// ok: green, warn: orange, bad: red.
QColor dotColor(LightLevel level);

// 21 × 16 points, at twice the screen's pixel ratio or more so that a
// panel that scales it up keeps it sharp; a null symbol draws none.
QImage image(const QIcon& symbol, LightLevel level);
// The same with a red dot when `dot` is true and none otherwise.
QImage image(const QIcon& symbol, bool dot);

} // namespace StatusIcon

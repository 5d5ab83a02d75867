#pragma once

#include "core/Health.h"
#include "platform/LightLevel.h"
#include "platform/Tint.h"

#include <QColor>
#include <QPalette>

class QWidget;

// The kit's colours. Light and dark follow the desktop's palette: a window
// colour darker than mid-grey means dark mode. Every colour is resolved when
// a widget paints, so a palette change repaints in the new look.
struct Palette {
    bool dark = false;
    QColor card;     // cards and sections
    QColor hairline; // rules, card borders, borders of secondary buttons
    QColor well;     // inset areas: path fields, bar tracks
    QColor page;     // page background
    QColor band;     // the overview's route band
    QColor well2;    // a fainter well
    QColor hair2;    // a stronger hairline
    QColor button;   // fill of non-primary buttons
    QColor ring;     // the route-step circles
    QColor text;      // primary text
    QColor secondary; // secondary text
    QColor tertiary;  // marks between texts, fainter than secondary text
    QColor accent;    // links and primary buttons

    static Palette from(const QPalette& palette);
    static Palette of(const QWidget* widget);

    // The status colours, alike in both looks.
    static QColor green();
    static QColor orange();
    static QColor red();
    static QColor gray();
    static QColor yellow();
    static QColor blue();
    // ok green, warn orange, bad red, unknown gray.
    static QColor health(Health::State state);
    static QColor level(LightLevel level);
    // A colour by its meaning, in this look.
    QColor tint(Tint tint) const;
    // `color` at `opacity` (0…1).
    static QColor alpha(QColor color, double opacity);
};

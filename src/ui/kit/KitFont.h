#pragma once

#include <QFont>

#include <optional>

// The text styles of the screens, each with its base size in points.
enum class UIText { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

// Fonts at a text-size factor. Sizes are points on the screen (one point is
// one device-independent pixel, text set a tenth larger), so a page looks the
// same on every desktop whatever its font DPI. Latin text is set in Noto Sans, Thai in Noto Sans
// Thai (Loma where that is missing).
namespace KitFont {

enum class Design { plain, rounded, mono };

double base(UIText style);
// The style's own weight (headline is semibold).
QFont::Weight weight(UIText style);
QFont text(UIText style, double scale, std::optional<QFont::Weight> weight = std::nullopt, Design design = Design::plain);
QFont sized(double points, double scale, QFont::Weight weight = QFont::Normal, Design design = Design::plain);
// The icon font at `points` × `scale`.
QFont icons(double points, double scale);

} // namespace KitFont

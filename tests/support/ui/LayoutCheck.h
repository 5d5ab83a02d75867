#pragma once

#include <QStringList>

class QWidget;

// Checks a laid-out widget tree for what a reader would notice: text that is
// cut without being meant to be (and a typed value, such as an address or a
// password the user copies by eye, cut at all), sibling widgets that overlap, and Thai text
// drawn with a font that lacks its glyphs. Each problem is one line naming
// the widget and its text.
namespace LayoutCheck {

QStringList cutText(QWidget* root);
QStringList overlaps(QWidget* root);
QStringList missingGlyphs(QWidget* root);
QStringList all(QWidget* root);

} // namespace LayoutCheck

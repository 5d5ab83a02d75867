#pragma once

#include <QString>

namespace Graphemes {

// The first `n` user-perceived characters of a text (all of a shorter one).
QString first(const QString& text, int n);

// The text itself when it has at most `units` UTF-16 code units, else its
// longest beginning of whole characters that fits in them (no ellipsis).
QString fit(const QString& text, int units);

} // namespace Graphemes

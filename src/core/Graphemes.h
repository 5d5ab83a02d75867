#pragma once

#include <QString>

namespace Graphemes {

// The first `n` user-perceived characters of a text (all of a shorter one).
QString first(const QString& text, int n);

} // namespace Graphemes

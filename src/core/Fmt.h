#pragma once

#include <QString>

namespace Fmt {

// n with "," between groups of three digits: 12345 gives "12,345".
QString grouped(qint64 n);

} // namespace Fmt

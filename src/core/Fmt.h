#pragma once

#include <QString>

namespace Fmt {

// n with "," between groups of three digits: 12345 gives "12,345".
QString grouped(qint64 n);

// `path` with a leading home folder written "~" ("~" alone for the home
// folder itself). Only a whole folder counts: "/home/ann" does not shorten
// "/home/anna". An empty home changes nothing.
QString tilde(const QString& path, const QString& home);

} // namespace Fmt

#pragma once

#include <QString>

namespace Fmt {

// n with "," between groups of three digits: 12345 gives "12,345".
QString grouped(qint64 n);

// A byte count in units of 1024: below 1 GiB whole MB ("2 MB"); from 1 GiB
// on GB, with one decimal below 10 GB ("1.0 GB", "1.5 GB") and whole from
// 10 GB on ("12 GB"). No grouping; a negative count reads as 0 MB. Every
// page writes sizes this way.
QString bytes(qint64 n);

// A speed given in KB per second: below 1024 the grouped whole KB
// ("512 KB/วิ"), else MB with one decimal ("274.5 MB/วิ", "1,024.0 MB/วิ").
QString speed(qint64 kbPerSecond);

// `path` with a leading home folder written "~" ("~" alone for the home
// folder itself). Only a whole folder counts: "/home/ann" does not shorten
// "/home/anna". An empty home changes nothing.
QString tilde(const QString& path, const QString& home);

} // namespace Fmt

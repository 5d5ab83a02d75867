#pragma once

#include "web/StudioInfo.h"

#include <QString>

// The number texts of the studio's limits and usage.
namespace StudioFmt {

// Whole GB from 10 GiB up, one decimal below unless whole, MB under 1 GiB;
// a negative count reads as 0 MB.
QString bytes(qint64 n);
// "ไม่จำกัด" below 1, else "N วัน".
QString days(qint64 n);
// "ไม่จำกัด" below 1, else "N งาน".
QString jobs(qint64 n);
// Storage and jobs: "25 GB · 60 งาน".
QString quota(const StudioLimits& limits);

} // namespace StudioFmt

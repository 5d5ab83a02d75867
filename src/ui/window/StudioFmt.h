#pragma once

#include "web/StudioInfo.h"

#include <QString>

// The number texts of the studio's limits and usage (sizes: Fmt::bytes).
namespace StudioFmt {

// "ไม่จำกัด" below 1, else "N วัน".
QString days(qint64 n);
// "ไม่จำกัด" below 1, else "N งาน".
QString jobs(qint64 n);
// Storage and jobs: "25 GB · 60 งาน".
QString quota(const StudioLimits& limits);

} // namespace StudioFmt

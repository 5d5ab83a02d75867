#pragma once

#include "core/ThaiTime.h"

#include <QDateTime>
#include <QString>

// The notice shown once after an older installation was migrated.
struct UpgradeNotice {
    QDateTime at;  // photos exported before it are not sent
    QString ftpJob; // the FTP job name carried over, trimmed

    // The cut-off as the notice tells it, e.g. "7 ก.ค. 09:05".
    QString cutoffText() const { return thaiDateTime(at); }

    bool operator==(const UpgradeNotice&) const = default;
};

#pragma once

#include <QDateTime>
#include <QString>

// The notice shown once after an older installation was migrated.
struct UpgradeNotice {
    QDateTime at;  // when the migration ran
    QString ftpJob; // the FTP job name carried over

    bool operator==(const UpgradeNotice&) const = default;
};

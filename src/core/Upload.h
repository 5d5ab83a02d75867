#pragma once

#include <QString>

// One sent photo as read from the upload log.
struct Upload {
    QString folder; // the job folder the photo was sent from
    QString name;   // the file name
    QString stamp;  // "yyyy/MM/dd HH:mm:ss" of the log line it was read from

    bool operator==(const Upload&) const = default;
};

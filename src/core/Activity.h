#pragma once

#include <QString>
#include <QUuid>

// One line of the activity feed: a sent photo as read from the upload log.
struct Activity {
    QUuid id = QUuid::createUuid(); // new for every line made
    QString time;                   // "HH:mm:ss" of the upload-log line
    QString text;                   // Thai line

    bool operator==(const Activity&) const = default;
};

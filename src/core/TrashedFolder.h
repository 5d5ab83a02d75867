#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An output folder on this machine that still carries the name of a job
// deleted on the web; photos arriving there belong to no event.
struct TrashedFolder {
    QString name;                          // the folder's own name on disk
    QString path;                          // source folder + "/" + name
    QDateTime trashedAt;                   // when the job was deleted on the web
    int pendingNewPhotos = 0;              // photos in it newer than the deletion
    std::optional<QDateTime> newestPhoto;  // modification time of the newest of them
    bool hidden = false;                   // the deleted job was hidden on the web

    bool operator==(const TrashedFolder&) const = default;
};

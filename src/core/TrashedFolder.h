#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An output folder deleted on this machine whose event name waits to be
// released on the web.
struct TrashedFolder {
    QString name;                          // the folder's name
    QString path;                          // where it was
    QDateTime trashedAt;                   // when its deletion was noticed
    int pendingNewPhotos = 0;              // photos in it that were never uploaded
    std::optional<QDateTime> newestPhoto;  // when its newest photo was taken or written
    bool hidden = false;                   // the user dismissed the warning

    bool operator==(const TrashedFolder&) const = default;
};

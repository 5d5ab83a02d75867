#pragma once

#include "web/UploaderRecords.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

// The uploader's view of the output folders: the job folders directly under
// each root and the finished photos directly inside them. Reads only names,
// flags, sizes and modification times (no content). Safe on any thread.
namespace LocalScan {

// Every job folder of `roots`, ascending by composed name; folders named
// "_...", ".*" or "thumbs", and those whose composed name is in `trash`, are
// left out. A photo is a non-empty regular ".jpg"/".jpeg" file modified at
// or before now - minAge; one modified before `keepFrom` only counts in
// `old`. Folders of the same name under several roots make one job (of two
// photos of the same name the later one wins, the first root's on a tie).
QList<LocalJob> scan(const QStringList& roots, int minAge, const QDateTime& now, const QDateTime& keepFrom,
                     const QSet<QString>& trash);

} // namespace LocalScan

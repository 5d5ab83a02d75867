#pragma once

#include "core/TrashedFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsStore;

// Output folders that still carry the name of a job deleted on the web: the
// folder half of the deleted-folder list's reader (web/TrashScan.h holds the
// list format). Stateless; reads the file system only, on any thread. No
// walk follows a symbolic link, and every walk stops after `fileCap` files.
namespace TrashScan {

// Files a walk looks at before it stops.
constexpr int fileCap = 100000;
// Photo file extensions, lower case.
bool isPhotoName(const QString& name);

// The date before which photos never count as new: the stored "webKeepFrom"
// (the web side writes it); nothing when none is stored.
std::optional<QDateTime> notBefore(const SettingsStore& settings);

struct NewPhotos {
    int count = 0;
    std::optional<QDateTime> newest;
    bool operator==(const NewPhotos&) const = default;
};

// Photos below `dir` modified strictly after the later of `since` and
// `notBefore`; "thumbs" and "_..." folders and hidden entries are skipped.
NewPhotos countNew(const QString& dir, const QDateTime& since, const std::optional<QDateTime>& notBefore,
                   int cap = fileCap);

// Folders directly under `sources` whose composed name is on the list at
// `tsv`, with their new photos; one entry per name (counts of the same name
// under several sources add up), newest first. Only names found on disk
// are joined to a path; the list's names never are.
QList<TrashedFolder> scan(const QString& tsv, const QStringList& sources, const std::optional<QDateTime>& notBefore);

// A cheap change stamp of the list file and of the same-named entries in the
// sources; "none" when the list's attributes cannot be read.
QString signature(const QString& tsv, const QStringList& sources);

// Regular files below each source's entry whose composed name is in `names`
// (hidden ones skipped), per composed name, added up over the sources; a
// count stops at cap + 1.
QMap<QString, int> fileCounts(const QSet<QString>& names, const QStringList& sources, int cap = fileCap);

} // namespace TrashScan

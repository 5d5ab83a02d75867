#pragma once

#include <QString>
#include <QSet>
#include <QStringList>

#include <optional>

// Comparing watched folders. Two folders are the same folder when their keys
// are equal. Pure functions, safe on any thread.
namespace FolderKeys {

// `p` with a leading "~" expanded to the home folder, "." and ".." resolved
// and trailing "/" removed ("/" stays "/").
QString cleanPath(const QString& p);

// The comparison key: trimmed, cleaned, precomposed (NFC) and lower-cased.
QString pathKey(const QString& p);

// Whether `path` lies below `folder` (both keys). A folder is not inside itself.
bool isInside(const QString& path, const QString& folder);

// The first entry of `list` (as stored) that is `newFolder`, contains it or
// lies inside it.
std::optional<QString> nestingClash(const QString& newFolder, const QStringList& list);

// The entries of `list` (as stored, in order) that lie inside `folder`.
QStringList foldersInside(const QString& folder, const QStringList& list);

// A folder name in canonical composed Unicode form (NFC): names that differ
// only in how their accents are composed name the same folder.
QString nfcKey(const QString& name);

// The set of keys of `list`.
QSet<QString> keys(const QStringList& list);

} // namespace FolderKeys

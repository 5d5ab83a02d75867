/*
 * Matches folder names on disk against the list of deleted names and counts the files below the
 * matches. scan and fileCounts read the direct sub-folders of each source, compare names through
 * nfcKey and walk the ones that match; countNew adds the photo and date tests. signature looks
 * only at the list and one level of each source, so a caller can skip the deeper scan while it
 * stays the same.
 */
#include "events/TrashScanFolders.h"

#include "core/FolderKeys.h"
#include "platform/SettingsStore.h"
#include "web/TrashScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace TrashScan {

namespace {

const QString kKeepFromKey = QStringLiteral("webKeepFrom");

// The visible entries of a folder; symbolic links are left out, so no walk
// ever leaves the folder it was given.
QFileInfoList entries(const QString& dir, QDir::Filters kinds)
{
    QDir d(dir);
    return d.entryInfoList(kinds | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

// Walks the files below `root` depth first, visiting at most cap + 1 files;
// `descend` decides on each sub-folder. False when stopped at the cap.
bool walk(const QString& root, int cap, const std::function<bool(const QFileInfo&)>& descend,
          const std::function<void(const QFileInfo&)>& visit)
{
    // Sub-folders wait on the stack while their parent is listed, so a folder's own files are
    // visited before anything below it. The last sub-folder pushed is read first, which decides
    // what is left out when the cap stops the walk.
    int seen = 0;
    QStringList stack{root};
    while (!stack.isEmpty()) {
        const QString dir = stack.takeLast();
        for (const QFileInfo& e : entries(dir, QDir::Files | QDir::Dirs)) {
            if (e.isDir()) {
                if (descend(e))
                    stack.append(e.filePath());
                continue;
            }
            visit(e);
            // The file is visited before it is counted: with cap 2 the third file is still
            // visited, then the walk stops. A count of cap + 1 therefore means "more than cap".
            if (++seen > cap)
                return false;
        }
    }
    return true;
}

// A file that cannot be opened gives the same empty text as an empty file.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// When two listed names share a composed key, the later one from parse replaces the earlier.
QHash<QString, Marker> markersByKey(const QString& tsv)
{
    QHash<QString, Marker> out;
    for (const Marker& m : parse(readText(tsv)))
        out.insert(FolderKeys::nfcKey(m.name), m);
    return out;
}

} // namespace

bool isPhotoName(const QString& name)
{
    static const QStringList exts{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && exts.contains(name.mid(dot + 1).toLower());
}

std::optional<QDateTime> notBefore(const SettingsStore& settings)
{
    return settings.date(kKeepFromKey);
}

NewPhotos countNew(const QString& dir, const QDateTime& since, const std::optional<QDateTime>& notBefore, int cap)
{
    // The later date wins: with `since` 10:00 and `notBefore` 12:00 the cutoff is 12:00. An
    // invalid `since` gives way to a valid `notBefore`; if neither is valid, each photo with a
    // valid date counts.
    const QDateTime cutoff = notBefore && notBefore->isValid() && (!since.isValid() || *notBefore > since) ? *notBefore : since;
    NewPhotos out;
    walk(
        dir, cap,
        [](const QFileInfo& sub) {
            // Applied to sub-folders only, so `dir` itself may carry such a name. A refused folder
            // takes everything below it out of the count.
            const QString name = sub.fileName();
            return name != QLatin1String("thumbs") && !name.startsWith(QLatin1Char('_'));
        },
        [&](const QFileInfo& file) {
            if (!isPhotoName(file.fileName()))
                return;
            const QDateTime modified = file.lastModified();
            if (!modified.isValid() || (cutoff.isValid() && modified <= cutoff))
                return;
            ++out.count;
            if (!out.newest || modified > *out.newest)
                out.newest = modified;
        });
    return out;
}

QList<TrashedFolder> scan(const QString& tsv, const QStringList& sources, const std::optional<QDateTime>& notBefore)
{
    const QHash<QString, Marker> markers = markersByKey(tsv);
    if (markers.isEmpty())
        return {};
    QList<TrashedFolder> found;
    // Holds positions in `found`, not pointers, since append may move the elements. The positions
    // go stale once the list is sorted, so all merging has to come first.
    QHash<QString, qsizetype> byKey;
    for (const QString& source : sources) {
        for (const QFileInfo& e : entries(source, QDir::Dirs)) {
            const QString key = FolderKeys::nfcKey(e.fileName());
            const auto marker = markers.constFind(key);
            if (marker == markers.cend())
                continue;
            const NewPhotos photos = countNew(e.filePath(), marker->at, notBefore);
            if (const auto at = byKey.constFind(key); at != byKey.cend()) {
                // The name and path of the first match stay; only the count and newest date are
                // merged. Three new photos under the first source and two under the second give 5
                // with the first one's path.
                TrashedFolder& f = found[*at];
                f.pendingNewPhotos += photos.count;
                if (photos.newest && (!f.newestPhoto || *photos.newest > *f.newestPhoto))
                    f.newestPhoto = photos.newest;
                continue;
            }
            byKey.insert(key, found.size());
            found.append(TrashedFolder{e.fileName(), e.filePath(), marker->at, photos.count, photos.newest, marker->hidden});
        }
    }
    // A folder without new photos is placed by its deletion date. Keys are unique in `found`, so
    // comparing them settles equal dates and keeps the order stable between scans, which matters
    // to callers that compare whole lists.
    std::sort(found.begin(), found.end(), [](const TrashedFolder& a, const TrashedFolder& b) {
        const QDateTime da = a.newestPhoto.value_or(a.trashedAt);
        const QDateTime db = b.newestPhoto.value_or(b.trashedAt);
        if (da != db)
            return da > db;
        return FolderKeys::nfcKey(a.name) > FolderKeys::nfcKey(b.name);
    });
    return found;
}

QString signature(const QString& tsv, const QStringList& sources)
{
    const QFileInfo list(tsv);
    if (!list.exists())
        return QStringLiteral("none");
    QString out = QString::number(list.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') + QString::number(list.size());
    const QHash<QString, Marker> markers = markersByKey(tsv);
    for (const QString& source : sources) {
        out += QLatin1Char('#') + source;
        const QDir d(source);
        // A folder's own date changes when its direct entries do, not when a file is added deeper
        // down, so such a change leaves the stamp as it was. Hidden entries and links count here
        // although scan ignores them; at worst that causes a scan with the same result.
        for (const QFileInfo& e : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            if (markers.contains(FolderKeys::nfcKey(e.fileName())))
                out += QLatin1Char('|') + e.fileName() + QLatin1Char('@') + QString::number(e.lastModified().toMSecsSinceEpoch());
        }
    }
    return out;
}

QMap<QString, int> fileCounts(const QSet<QString>& names, const QStringList& sources, int cap)
{
    QMap<QString, int> out;
    if (names.isEmpty())
        return out;
    for (const QString& source : sources) {
        for (const QFileInfo& e : entries(source, QDir::Dirs)) {
            // `names` must already hold composed keys, because only the disk side is converted
            // here.
            const QString key = FolderKeys::nfcKey(e.fileName());
            if (!names.contains(key))
                continue;
            int count = 0;
            // Unlike countNew, this enters "thumbs" and "_..." folders and counts files of any
            // type. The cap applies to each matching folder, so the sum over several sources can
            // exceed cap + 1.
            walk(e.filePath(), cap, [](const QFileInfo&) { return true; }, [&count](const QFileInfo&) { ++count; });
            out[key] += count;
        }
    }
    return out;
}

} // namespace TrashScan

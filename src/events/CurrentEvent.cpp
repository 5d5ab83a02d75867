/*
 * Chooses one event by following the uploads: folders are tried from the newest stamp down, the
 * first that has an event decides, and without one the newest event wins. Texts are compared by
 * their composed key, so differently encoded spellings of a folder still meet.
 */
#include "events/CurrentEvent.h"

#include "core/FolderKeys.h"

#include <QHash>

#include <algorithm>

namespace CurrentEvent {

namespace {

// Text order by canonical (composed) form.
int compare(const QString& a, const QString& b)
{
    return FolderKeys::nfcKey(a).compare(FolderKeys::nfcKey(b));
}

bool newer(const EventMeta& a, const EventMeta& b)
{
    if (const int c = compare(a.created, b.created))
        return c > 0;
    return compare(a.code, b.code) > 0;
}

} // namespace

std::optional<EventMeta> pick(const QList<EventMeta>& metas, const QMap<QString, QString>& uploads)
{
    if (metas.isEmpty())
        return std::nullopt;
    QHash<QString, QList<EventMeta>> byFolder;
    for (const EventMeta& m : metas)
        byFolder[FolderKeys::nfcKey(m.folder)].append(m);

    QList<QPair<QString, QString>> fed; // (stamp, folder)
    for (auto it = uploads.cbegin(); it != uploads.cend(); ++it)
        fed.append({it.value(), it.key()});
    // Equal stamps fall back to the folder name, which keeps the choice the same from call to
    // call.
    std::sort(fed.begin(), fed.end(), [](const auto& a, const auto& b) {
        if (const int c = compare(a.first, b.first))
            return c > 0;
        return compare(a.second, b.second) < 0;
    });
    for (const auto& [stamp, folder] : fed) {
        const auto group = byFolder.constFind(FolderKeys::nfcKey(folder));
        if (group == byFolder.cend())
            continue;
        // A group exists only because an event was appended to it, so there is always a maximum to
        // dereference. The comparator means "a ranks below b".
        return *std::max_element(group->cbegin(), group->cend(), [](const EventMeta& a, const EventMeta& b) {
            if (a.active != b.active)
                return b.active;
            return newer(b, a);
        });
    }
    return *std::max_element(metas.cbegin(), metas.cend(), [](const EventMeta& a, const EventMeta& b) { return newer(b, a); });
}

} // namespace CurrentEvent

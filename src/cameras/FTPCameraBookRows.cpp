// The camera rows built from the registry.
#include "cameras/FTPCameraBook.h"

#include <QHash>

namespace {

// Gives back a reference to one of its arguments, so the caller copies the result while both are
// still alive. Equal times give a.
const QDateTime& later(const QDateTime& a, const QDateTime& b)
{
    return a < b ? b : a;
}

} // namespace

// Reads none of the book's members: everything comes in as arguments, and the overload below
// passes the stored state. Counters are first gathered per camera key, then given letters, then
// turned into rows and sorted.
QList<FTPCameraRow> FTPCameraBook::rows(const QMap<QString, FTPCameraStats>& cams,
                                        const QMap<QString, Identity>& identities,
                                        const QMap<QString, int>& letters,
                                        const QMap<QString, QString>& names,
                                        const QString& day, const QDateTime& now,
                                        const QMap<QString, FTPCameraStats>& baselines,
                                        const QMap<QString, Retired>& retired)
{
    const auto identityOf = [&identities](const QString& ip) {
        const auto it = identities.find(ip);
        return it == identities.end() ? std::nullopt : std::optional<Identity>(*it);
    };

    // Counts per camera key, in the order cameras were first seen.
    QStringList order;
    QHash<QString, FTPCameraStats> counts;
    const auto add = [&](const QString& k, const FTPCameraStats& part) {
        // The first part seen for a key fixes its place in the order; later parts only merge into
        // the counters. That is how one camera seen at two addresses ends up as one row.
        const auto it = counts.find(k);
        if (it == counts.end()) {
            counts.insert(k, part);
            order.append(k);
        } else {
            *it = FTPCameraStats::merge(*it, part);
        }
    };
    // Baselines are looked up by address, before the address becomes a key, because several
    // addresses can lead to the same key.
    for (const FTPCameraStats& e : inSeenOrder(cams)) {
        const auto base = baselines.find(e.ip);
        const FTPCameraStats part = subtract(e, base == baselines.end() ? std::nullopt : std::optional<FTPCameraStats>(*base));
        add(key(part.ip, identityOf(part.ip)), part);
    }
    QList<QString> retiredKeys = retired.keys();
    // Earliest first, with the key as tie-break, so the letters handed out below come out the same
    // for the same input.
    std::stable_sort(retiredKeys.begin(), retiredKeys.end(), [&retired](const QString& a, const QString& b) {
        const QDateTime& fa = retired[a].stats.firstSeen;
        const QDateTime& fb = retired[b].stats.firstSeen;
        return fa != fb ? fa < fb : a < b;
    });
    for (const QString& k : retiredKeys)
        add(k, retired[k].stats);

    // A copy, so letters picked here are not stored in the book. Each one goes in before the next
    // freeLetter call, which therefore sees it as taken.
    QMap<QString, int> shown = letters;
    for (const QString& k : order) {
        if (!shown.contains(k))
            shown.insert(k, freeLetter(shown));
    }

    QList<FTPCameraRow> rows;
    for (const QString& k : order) {
        const FTPCameraStats& c = counts[k];
        FTPCameraRow row;
        row.colorIndex = shown.value(k);
        row.letter = FTPCameraRow::letterOf(row.colorIndex);
        row.id = k;
        const auto nick = names.find(nameKey(k, day));
        row.customName = nick != names.end();
        row.name = row.customName ? *nick : FTPCameraRow::defaultName(row.letter);
        // Exactly 120 s old is no longer recent. A photo time ahead of now gives a negative age
        // and counts as recent.
        row.recent = c.lastReceived && c.lastReceived->msecsTo(now) < qint64(FTPCameraRow::sendingWindow * 1000);
        row.live = c.live();
        row.sending = row.live || row.recent;
        const QDateTime lastActivity = c.lastReceived ? later(*c.lastReceived, c.lastSeen) : c.lastSeen;
        row.lastSeen = lastActivity;
        // Whole minutes, rounded down: 150 s gives 2. Under a minute, or a last activity later
        // than now, gives 0.
        if (!row.sending) {
            const qint64 minutes = lastActivity.secsTo(now) / 60;
            row.quietMinutes = minutes < 1 ? 0 : int(minutes);
        }
        std::optional<Identity> identity = identityOf(c.ip);
        // The address may meanwhile lead to a different key. Then the identity kept with the
        // retired camera is used, so the row does not show another camera's model and serial.
        if (key(c.ip, identity) != k && retired.contains(k))
            identity = retired[k].identity;
        if (identity) {
            row.model = identity->model;
            row.serial = identity->serial;
        }
        row.ip = c.ip;
        row.receivedToday = c.receivedToday;
        row.avgSeconds = c.avgSeconds;
        row.kbps = c.kbps;
        row.drops = c.drops;
        row.lastReceived = c.lastReceived;
        row.signal = CameraSignals::judge(c.kbps, c.drops, c.receivedToday);
        // The check comes after the letters are assigned, so a camera left out here still holds
        // its letter and the others do not shift.
        if (row.receivedToday > 0 || row.live)
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FTPCameraRow& a, const FTPCameraRow& b) {
        if (a.sending != b.sending)
            return a.sending;
        return a.colorIndex < b.colorIndex;
    });
    return rows;
}

QList<FTPCameraRow> FTPCameraBook::rows(const QMap<QString, FTPCameraStats>& cams, const QDateTime& now) const
{
    return rows(cams, m_identities, m_letters, m_names, m_day, now, m_baselines, m_retired);
}

// The serial is tried first; when no row has it, the address decides. The result is a copy and
// does not depend on the list afterwards.
std::optional<FTPCameraRow> FTPCameraBook::row(const std::optional<QString>& serial, const std::optional<QString>& ip,
                                               const QList<FTPCameraRow>& rows) const
{
    const auto withId = [&rows](const QString& id) -> std::optional<FTPCameraRow> {
        for (const FTPCameraRow& r : rows) {
            if (r.id == id)
                return r;
        }
        return std::nullopt;
    };
    if (serial) {
        if (auto r = withId(QStringLiteral("sn:") + *serial))
            return r;
    }
    if (ip)
        return withId(key(*ip));
    return std::nullopt;
}

std::optional<QString> FTPCameraBook::label(const QString& ip, const QList<FTPCameraRow>& rows) const
{
    const QString k = key(ip);
    for (const FTPCameraRow& r : rows) {
        if (r.id == k)
            return r.model ? r.name + QStringLiteral(" · ") + *r.model : r.name;
    }
    return std::nullopt;
}

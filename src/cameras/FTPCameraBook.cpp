/*
 * Turns counters kept per IP address into rows per camera. sync() takes in each new ledger value
 * and noteIdentity() what a photo tells about its sender; both update the maps that rows() later
 * combines. A mark is an address's counters from just before a connection. When another camera
 * takes over the address, the mark is where the counts are split: the part before it is retired
 * under the old key, and the mark becomes the baseline subtracted for the newcomer. noteIdentity()
 * works on the marks and ledger left by the last sync(), so sync() has to run first for a split to
 * happen.
 */
#include "cameras/FTPCameraBook.h"

#include "core/Graphemes.h"
#include "platform/SettingsStore.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

// Nicknames are stored under this text; with another text the ones already saved would no longer
// be found.
const QString FTPCameraBook::namesKey = QStringLiteral("ftpCameraNames");

namespace {

// The stored nicknames; anything but a map of texts reads as none.
QMap<QString, QString> storedNames(const SettingsStore& settings)
{
    const QVariant value = settings.value(FTPCameraBook::namesKey);
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    QMap<QString, QString> names;
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {};
        names.insert(it.key(), it.value().toString());
    }
    return names;
}

// The last `n` entries of a list (none when n is 0 or less).
template <class T>
QList<T> lastOf(const QList<T>& list, qint64 n)
{
    if (n <= 0)
        return {};
    // With 10 entries and n = 3 the copy starts at index 7. The lower bound of 0 makes a larger n
    // return the whole list.
    return list.mid(qMax<qsizetype>(0, list.size() - n));
}

// Returns a reference to one of its arguments, so the result must not outlive them; rows() copies
// it at once.
const QDateTime& later(const QDateTime& a, const QDateTime& b)
{
    return a < b ? b : a;
}

} // namespace

// m_day is set before the body runs because keepsName() compares the stored name keys with it.
FTPCameraBook::FTPCameraBook(SettingsStore& settings, const QDateTime& now, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_day(FTPCameraLedger::dayKey(now))
{
    const QMap<QString, QString> stored = storedNames(settings);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (keepsName(it.key()))
            m_names.insert(it.key(), it.value());
    }
    // Writes back only when outdated names were dropped. A setting that could not be read gives
    // two empty maps of equal size and is left as it is.
    if (m_names.size() != stored.size())
        saveNames();
}

// The strongest evidence wins, and an empty text counts as missing. A serial key holds no address,
// so it stays the same when the camera moves to another one; the other two kinds change with the
// address.
QString FTPCameraBook::key(const QString& ip, const std::optional<Identity>& identity)
{
    if (identity && identity->serial && !identity->serial->isEmpty())
        return QStringLiteral("sn:") + *identity->serial;
    if (identity && identity->model && !identity->model->isEmpty())
        return QStringLiteral("m:") + *identity->model + QLatin1Char('@') + ip;
    return QStringLiteral("ip:") + ip;
}

QString FTPCameraBook::key(const QString& ip) const
{
    const auto it = m_identities.find(ip);
    return key(ip, it == m_identities.end() ? std::nullopt : std::optional<Identity>(*it));
}

std::optional<QString> FTPCameraBook::keyOfLetter(const QString& letter) const
{
    // Compares the letter texts, not the indexes, and returns the first match in key order.
    for (auto it = m_letters.begin(); it != m_letters.end(); ++it) {
        if (FTPCameraRow::letterOf(it.value()) == letter)
            return it.key();
    }
    return std::nullopt;
}

QString FTPCameraBook::nameKey(const QString& key, const QString& day)
{
    if (key.startsWith(QStringLiteral("sn:")))
        return key;
    // The day in the key ends such a nickname with the day, as the address may belong to another
    // camera tomorrow.
    return key + QLatin1Char('|') + day;
}

// Fills gaps first: used values 0, 1 and 3 give 2, and an empty map gives 0.
int FTPCameraBook::freeLetter(const QMap<QString, int>& letters)
{
    const QList<int> used = letters.values();
    int i = 0;
    while (used.contains(i))
        ++i;
    return i;
}

// Serial names are kept for good, the others only while their day suffix matches m_day.
bool FTPCameraBook::keepsName(const QString& nameKey) const
{
    return nameKey.startsWith(QStringLiteral("sn:")) || nameKey.endsWith(QLatin1Char('|') + m_day);
}

void FTPCameraBook::saveNames()
{
    QVariantMap map;
    for (auto it = m_names.begin(); it != m_names.end(); ++it)
        map.insert(it.key(), it.value());
    m_settings.setValue(namesKey, map);
}

// What an address counted after the baseline. With 12 photos now and 9 in the baseline, n is 3, so
// the result has 3 photos and at most the last 3 entries of each sample list. A baseline without
// photos, drops or bytes changes nothing.
FTPCameraStats FTPCameraBook::subtract(const FTPCameraStats& s, const std::optional<FTPCameraStats>& b)
{
    if (!b || (b->receivedToday <= 0 && b->drops <= 0 && b->bytesToday <= 0))
        return s;
    const qint64 n = s.receivedToday - b->receivedToday;
    FTPCameraStats r = FTPCameraStats::fresh(s.ip, s.firstSeen);
    // The floor of 0 covers a ledger that has fallen below its baseline.
    r.receivedToday = qMax<qint64>(0, n);
    r.bytesToday = qMax<qint64>(0, s.bytesToday - b->bytesToday);
    r.drops = qMax<qint64>(0, s.drops - b->drops);
    // The later camera starts no earlier than the baseline's last activity, which also places it
    // after the earlier one in seen order.
    r.firstSeen = qMax(s.firstSeen, b->lastSeen);
    r.lastSeen = s.lastSeen;
    // Without a new photo the last file still belongs to the camera before the baseline, so these
    // fields stay as fresh() set them.
    if (n >= 1) {
        r.lastReceived = s.lastReceived;
        r.lastFile = s.lastFile;
    }
    r.liveSessions = s.liveSessions;
    r.lastConnectedAt = s.lastConnectedAt;
    r.durations = lastOf(s.durations, n);
    r.speedsAll = lastOf(s.speedsAll, n);
    r.speedsBig = lastOf(s.speedsBig, n);
    r.recompute();
    return r;
}

// The address breaks ties, so the same ledger always gives the same order and therefore the same
// letters.
QList<FTPCameraStats> FTPCameraBook::inSeenOrder(const QMap<QString, FTPCameraStats>& cams)
{
    QList<FTPCameraStats> list = cams.values();
    std::stable_sort(list.begin(), list.end(), [](const FTPCameraStats& a, const FTPCameraStats& b) {
        if (a.firstSeen != b.firstSeen)
            return a.firstSeen < b.firstSeen;
        return a.ip < b.ip;
    });
    return list;
}

// Gives letters to keys that have none and leaves the others alone, including those of cameras no
// longer in `cams`. Working on a copy lets freeLetter() see the letters handed out in this loop
// and makes publish() signal at most once.
void FTPCameraBook::assignLetters(const QMap<QString, FTPCameraStats>& cams)
{
    QMap<QString, int> copy = m_letters;
    for (const FTPCameraStats& s : inSeenOrder(cams)) {
        const QString k = key(s.ip);
        if (!copy.contains(k))
            copy.insert(k, freeLetter(copy));
    }
    publish(m_letters, copy);
}

void FTPCameraBook::sync(const QMap<QString, FTPCameraStats>& cams, const QDateTime& now)
{
    QMap<QString, FTPCameraStats> prev = m_lastCams;
    const QString today = FTPCameraLedger::dayKey(now);
    if (today != m_day) {
        // The day changes first because keepsName() below compares against it.
        m_day = today;
        publish(m_letters, {});
        QMap<QString, Identity> kept;
        for (auto it = m_identities.begin(); it != m_identities.end(); ++it) {
            // An address still in the ledger keeps its identity, so its camera is known before its
            // next photo.
            if (cams.contains(it.key()))
                kept.insert(it.key(), it.value());
        }
        publish(m_identities, kept);
        QMap<QString, QString> names;
        for (auto it = m_names.begin(); it != m_names.end(); ++it) {
            if (keepsName(it.key()))
                names.insert(it.key(), it.value());
        }
        publish(m_names, names);
        publish(m_retired, {});
        m_baselines.clear();
        m_marks.clear();
        // Yesterday's counters must not serve as marks for today; with none left, an address that
        // has connected is marked from zero.
        prev.clear();
    }
    for (auto it = cams.begin(); it != cams.end(); ++it) {
        const FTPCameraStats& s = it.value();
        if (!s.lastConnectedAt)
            continue;
        const auto before = prev.find(it.key());
        // An unchanged connection time means no new connection, so the mark stays.
        if (before != prev.end() && before->lastConnectedAt == s.lastConnectedAt)
            continue;
        const FTPCameraStats base = before != prev.end() ? *before : FTPCameraStats::fresh(it.key(), s.firstSeen);
        const auto mark = m_marks.find(it.key());
        // The mark moves only when photos have arrived since it was set. Marked at 5 photos, an
        // address that reconnects still at 5 keeps the older mark, so drops during failed attempts
        // fall after the split; at 8 photos the mark moves to 8.
        if (mark == m_marks.end() || mark->receivedToday < base.receivedToday)
            m_marks.insert(it.key(), base);
    }
    // Kept as the next call's `prev` and as the ledger noteIdentity() assigns letters from.
    m_lastCams = cams;
    assignLetters(cams);
}

void FTPCameraBook::noteIdentity(const QString& ip, const std::optional<QString>& model,
                                 const std::optional<QString>& serial)
{
    // An empty text becomes none, so it can't overwrite a model or serial already known.
    const auto present = [](const std::optional<QString>& t) { return t && !t->isEmpty() ? t : std::nullopt; };
    const std::optional<QString> m = present(model);
    const std::optional<QString> s = present(serial);
    const auto found = m_identities.find(ip);
    const std::optional<Identity> old = found == m_identities.end() ? std::nullopt : std::optional<Identity>(*found);

    // The new identity, and whether another camera has taken over the address.
    Identity next;
    bool takenOver = false;
    const bool otherModel = old && old->model && m && *old->model != *m;
    if (!old) {
        next = {m, s};
    } else if (old->serial && s && *old->serial != *s) {
        // Two different serials are two bodies, even when the model is the same.
        next = {m, s};
        takenOver = true;
    } else if (otherModel && !s) {
        // The old serial is not carried over, as it belongs to the camera that left.
        next = {m, std::nullopt};
        takenOver = true;
    } else if (otherModel && !old->serial) {
        next = {m, s};
        takenOver = true;
    } else if (otherModel) {
        // Reached only when both serials are known and equal: the same body under another model
        // text, so nothing is split.
        next = {m, s};
    } else {
        // No contradiction: new facts fill the gaps and known ones stay.
        next = {m ? m : old->model, s ? s : old->serial};
    }
    if (old && next == *old)
        return;

    // Read before the new identity is published, because key() looks it up in m_identities.
    const QString oldKey = key(ip);
    QMap<QString, Identity> identities = m_identities;
    identities.insert(ip, next);
    publish(m_identities, identities);
    const QString newKey = key(ip);
    // For instance a model learned after the serial: the key is still the serial, so letter and
    // nickname already fit.
    if (newKey == oldKey)
        return;

    if (takenOver) {
        const auto mark = m_marks.find(ip);
        // Without a mark there is no point to split at, so the address's counts go to the new key
        // whole.
        if (mark == m_marks.end()) {
            assignLetters(m_lastCams);
            return;
        }
        const auto base = m_baselines.find(ip);
        // The leaving camera's share is the mark less what earlier cameras had counted. If the
        // first left at 5 photos and the second at 9, the second keeps 4.
        FTPCameraStats part = subtract(*mark, base == m_baselines.end() ? std::nullopt : std::optional<FTPCameraStats>(*base));
        // The camera that left has no session here any more; a leftover count could keep its row
        // live.
        part.liveSessions = 0;
        QMap<QString, Retired> retired = m_retired;
        const auto earlier = retired.find(oldKey);
        // A camera may leave more than once in a day, so its earlier part is merged, not replaced.
        const FTPCameraStats counts = earlier == retired.end() ? part : FTPCameraStats::merge(earlier->stats, part);
        retired.insert(oldKey, Retired{counts, old.value_or(Identity())});
        publish(m_retired, retired);
        // From here on rows() gives this address's camera only what was counted after the mark.
        m_baselines.insert(ip, *mark);
        assignLetters(m_lastCams);
        return;
    }

    // The same camera, better known now: its letter and nickname follow it.
    bool elsewhere = m_retired.contains(oldKey);
    for (auto it = m_identities.begin(); it != m_identities.end() && !elsewhere; ++it)
        elsewhere = it.key() != ip && key(it.key(), *it) == oldKey;
    // If the old key still stands for other counts, such as a retired part, its letter stays there
    // and the new key gets its own below.
    if (!elsewhere && m_letters.contains(oldKey)) {
        QMap<QString, int> letters = m_letters;
        const int index = letters.take(oldKey);
        // A key that already has a letter keeps it, and the old index becomes free again.
        if (!letters.contains(newKey))
            letters.insert(newKey, index);
        publish(m_letters, letters);
    }
    assignLetters(m_lastCams);
    const QString oldName = nameKey(oldKey, m_day);
    if (!oldKey.startsWith(QStringLiteral("sn:")) && m_names.contains(oldName)) {
        QMap<QString, QString> names = m_names;
        // Under a serial key the nickname loses its day suffix and so lasts beyond today.
        names.insert(nameKey(newKey, m_day), names.take(oldName));
        publish(m_names, names);
        saveNames();
    }
}

// `key` is a camera key; nameKey() adds the day where needed. The text is trimmed before it is cut
// to 30, so blanks at the ends don't use up the limit.
void FTPCameraBook::setName(const QString& key, const QString& text)
{
    const QString name = Graphemes::first(text.trimmed(), 30);
    QMap<QString, QString> names = m_names;
    if (name.isEmpty())
        names.remove(nameKey(key, m_day));
    else
        names.insert(nameKey(key, m_day), name);
    publish(m_names, names);
    saveNames();
}

void FTPCameraBook::rename(const FTPCameraRow& row, const QString& text)
{
    // The row's own identity decides: a letter may have passed to another
    // camera since the row was built. An address key whose camera has since
    // shown its body serial or model moves to the address's current key.
    QString k = row.id;
    // A row built as "ip:A" loses its letter entry once serial 123 is seen there; the lookup by
    // address then gives "sn:123". Serial keys are kept as they are, since they name one body.
    if (!m_letters.contains(k) && !row.ip.isEmpty() && !k.startsWith(QStringLiteral("sn:")))
        k = key(row.ip);
    setName(k, text);
}

// ---- rows ----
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
    // A hash has no order of its own, so `order` keeps the keys in the sequence they were added.
    QHash<QString, FTPCameraStats> counts;
    const auto add = [&](const QString& k, const FTPCameraStats& part) {
        const auto it = counts.find(k);
        if (it == counts.end()) {
            counts.insert(k, part);
            order.append(k);
        } else {
            *it = FTPCameraStats::merge(*it, part);
        }
    };
    for (const FTPCameraStats& e : inSeenOrder(cams)) {
        const auto base = baselines.find(e.ip);
        const FTPCameraStats part = subtract(e, base == baselines.end() ? std::nullopt : std::optional<FTPCameraStats>(*base));
        // One serial seen at two addresses gives the same key twice, and the parts merge into one
        // row.
        add(key(part.ip, identityOf(part.ip)), part);
    }
    QList<QString> retiredKeys = retired.keys();
    std::stable_sort(retiredKeys.begin(), retiredKeys.end(), [&retired](const QString& a, const QString& b) {
        const QDateTime& fa = retired[a].stats.firstSeen;
        const QDateTime& fb = retired[b].stats.firstSeen;
        return fa != fb ? fa < fb : a < b;
    });
    // Retired parts come after the ledger, so a camera that came back at another address joins its
    // current entry.
    for (const QString& k : retiredKeys)
        add(k, retired[k].stats);

    // Keys without a letter get a free one in this copy only; the caller's map is not changed.
    QMap<QString, int> shown = letters;
    for (const QString& k : order) {
        if (!shown.contains(k))
            shown.insert(k, freeLetter(shown));
    }

    QList<FTPCameraRow> rows;
    for (const QString& k : order) {
        // Each key in `order` is also in `counts`, so this lookup inserts nothing and the
        // reference stays valid.
        const FTPCameraStats& c = counts[k];
        FTPCameraRow row;
        row.colorIndex = shown.value(k);
        row.letter = FTPCameraRow::letterOf(row.colorIndex);
        row.id = k;
        const auto nick = names.find(nameKey(k, day));
        row.customName = nick != names.end();
        row.name = row.customName ? *nick : FTPCameraRow::defaultName(row.letter);
        row.recent = c.lastReceived && c.lastReceived->msecsTo(now) < qint64(FTPCameraRow::sendingWindow * 1000);
        row.live = c.live();
        row.sending = row.live || row.recent;
        const QDateTime lastActivity = c.lastReceived ? later(*c.lastReceived, c.lastSeen) : c.lastSeen;
        row.lastSeen = lastActivity;
        if (!row.sending) {
            // Whole minutes: 119 seconds give 1, while less than a minute, or a time ahead of
            // `now`, gives 0.
            const qint64 minutes = lastActivity.secsTo(now) / 60;
            row.quietMinutes = minutes < 1 ? 0 : int(minutes);
        }
        std::optional<Identity> identity = identityOf(c.ip);
        // The counts' address may now belong to another camera. When its current key is not this
        // row's, the identity saved at retirement is shown instead.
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
        // A camera without photos today shows only while it is live; its letter stays taken either
        // way.
        if (row.receivedToday > 0 || row.live)
            rows.append(row);
    }
    // Sending cameras come first, then letter order, so a row keeps its place within its group as
    // counts change.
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

// Falls back to the address when no row has the serial, for example when the camera is still
// listed under an address key.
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
    // Uses the address's key as of now, so rows built before an identity change may hold no match,
    // and the result is none.
    const QString k = key(ip);
    for (const FTPCameraRow& r : rows) {
        if (r.id == k)
            return r.model ? r.name + QStringLiteral(" · ") + *r.model : r.name;
    }
    return std::nullopt;
}

/*
 * Keeps transfer counters per IP address for one local calendar day. Each event first calls
 * roll(), which starts a new day if the date has changed, and then updates or creates the entry of
 * its address. received() also feeds bounded sample lists, from which recompute() derives the
 * averages. No timer runs here, so the day changes when an event or a direct roll() call arrives.
 */
#include "ftp/FTPCameraLedger.h"

#include "ftp/Kilobytes.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype kMaxDurations = 50;
constexpr qsizetype kMaxSpeeds = 10;
// This is 1,025 x 1,024 bytes, so a file of exactly 1 MiB (1,048,576 bytes) does not count as big.
constexpr qint64 kBigFileBytes = 1'049'600; // more than 1,024 whole KB

template <typename T>
void appendKeeping(QList<T>& list, T value, qsizetype keep)
{
    list.append(value);
    while (list.size() > keep)
        list.removeFirst();
}

std::optional<QDateTime> later(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

void touch(FTPCameraStats& s, const QDateTime& now)
{
    // An event with an earlier time, as after a clock change, does not move lastSeen back.
    s.lastSeen = std::max(s.lastSeen, now);
}

} // namespace

FTPCameraStats FTPCameraStats::fresh(const QString& ip, const QDateTime& now)
{
    FTPCameraStats s;
    s.ip = ip;
    s.firstSeen = now;
    s.lastSeen = now;
    return s;
}

void FTPCameraStats::recompute()
{
    avgSeconds = durations.isEmpty()
        ? std::nullopt
        : std::optional<double>(std::accumulate(durations.begin(), durations.end(), 0.0) / durations.size());
    // One big-file sample is enough to set the small ones aside. The mean is an integer: 100 and
    // 101 give 100.
    const QList<qint64>& samples = speedsBig.isEmpty() ? speedsAll : speedsBig;
    kbps = samples.isEmpty()
        ? std::nullopt
        : std::optional<qint64>(std::accumulate(samples.begin(), samples.end(), qint64(0)) / samples.size());
}

FTPCameraStats FTPCameraStats::merge(const FTPCameraStats& a, const FTPCameraStats& b)
{
    FTPCameraStats m;
    m.ip = b.lastSeen > a.lastSeen ? b.ip : a.ip;
    m.firstSeen = std::min(a.firstSeen, b.firstSeen);
    m.lastSeen = std::max(a.lastSeen, b.lastSeen);
    m.receivedToday = a.receivedToday + b.receivedToday;
    m.bytesToday = a.bytesToday + b.bytesToday;
    m.drops = a.drops + b.drops;
    m.liveSessions = a.liveSessions + b.liveSessions;
    m.lastReceived = later(a.lastReceived, b.lastReceived);
    // A missing time counts as the distant past (std::optional orders nullopt first).
    m.lastFile = a.lastReceived >= b.lastReceived ? a.lastFile : b.lastFile;
    m.lastConnectedAt = later(a.lastConnectedAt, b.lastConnectedAt);
    m.durations = a.durations + b.durations;
    m.speedsAll = a.speedsAll + b.speedsAll;
    m.speedsBig = a.speedsBig + b.speedsBig;
    // The averages come from the joined samples, not from the two averages: 2 s and 4 s in one
    // entry and 9 s in the other give 5 s, not 6.
    m.recompute();
    return m;
}

QString FTPCameraLedger::dayKey(const QDateTime& date)
{
    const QDate d = date.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0,
                             d.isValid() ? d.day() : 0);
}

bool FTPCameraLedger::roll(const QDateTime& now)
{
    const QString key = dayKey(now);
    if (key == day)
        return false;
    const bool first = day.isEmpty();
    day = key;
    // The first roll just records the day, since there is no earlier day to drop.
    if (first)
        return false;
    QMap<QString, FTPCameraStats> kept;
    for (const FTPCameraStats& s : std::as_const(cams)) {
        // Logged-in cameras pass into the new day with zeroed counters, so that their later
        // logout() still finds the session count.
        if (!s.live())
            continue;
        FTPCameraStats f = FTPCameraStats::fresh(s.ip, now);
        f.liveSessions = s.liveSessions;
        f.lastConnectedAt = s.lastConnectedAt;
        kept.insert(s.ip, f);
    }
    cams = kept;
    return true;
}

void FTPCameraLedger::login(const QString& ip, const QDateTime& now)
{
    roll(now);
    FTPCameraStats s = cams.value(ip, FTPCameraStats::fresh(ip, now));
    s.liveSessions += 1;
    s.lastConnectedAt = now;
    touch(s, now);
    cams.insert(ip, s);
}

void FTPCameraLedger::logout(const QString& ip, const QDateTime& now)
{
    roll(now);
    const auto it = cams.find(ip);
    // Unlike the other events, a logout creates no entry for an unknown address.
    if (it == cams.end())
        return;
    it->liveSessions = std::max<qint64>(0, it->liveSessions - 1);
    touch(*it, now);
}

void FTPCameraLedger::drop(const QString& ip, const QDateTime& now)
{
    roll(now);
    FTPCameraStats s = cams.value(ip, FTPCameraStats::fresh(ip, now));
    s.drops += 1;
    touch(s, now);
    cams.insert(ip, s);
}

void FTPCameraLedger::received(const QString& ip, qint64 bytes, double seconds, const QString& file, const QDateTime& now)
{
    roll(now);
    FTPCameraStats s = cams.value(ip, FTPCameraStats::fresh(ip, now));
    s.receivedToday += 1;
    s.lastReceived = now;
    s.lastFile = file;
    s.bytesToday += bytes;
    appendKeeping(s.durations, seconds, kMaxDurations);
    const qint64 sample = kbPerSecond(bytes, seconds);
    appendKeeping(s.speedsAll, sample, kMaxSpeeds);
    // A big file's sample goes into both lists.
    if (bytes >= kBigFileBytes)
        appendKeeping(s.speedsBig, sample, kMaxSpeeds);
    s.recompute();
    touch(s, now);
    cams.insert(ip, s);
}

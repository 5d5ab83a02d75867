#include "ftp/FTPTally.h"

#include "ftp/FTPLog.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <numeric>

namespace {

constexpr qsizetype kMaxDurations = 50;

} // namespace

FTPTally::FTPTally(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
{
}

FTPTally::Earlier FTPTally::earlier(const QStringList& lines, const QDateTime& now)
{
    Earlier out;
    out.day = QLocale::c().toString(now.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
    const qsizetype stampLength = FTPLog::stamp(now).size();
    // A drop counts when its session had logged in. The log tells per
    // address the logins ("login") and the session ends (an "end" or "drop"
    // line "why=…"); a drop's event line follows its session's end line.
    QHash<QString, int> loggedIn;      // sessions of an address logged in and not yet ended
    QSet<QString> endedLoggedIn;       // addresses whose session ended last had logged in
    for (const QString& line : lines) {
        // "yyyy-MM-dd HH:mm:ss" TAB ip TAB kind TAB detail.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4 || f[0].size() != stampLength)
            continue;
        const QString& ip = f[1];
        const QString& kind = f[2];
        const bool today = f[0].startsWith(out.day);
        if (kind == QLatin1String("login")) {
            ++loggedIn[ip];
            continue;
        }
        if ((kind == QLatin1String("end") || kind == QLatin1String("drop")) && f[3].startsWith(QLatin1String("why="))) {
            const bool wasIn = loggedIn.value(ip) > 0;
            if (wasIn) {
                --loggedIn[ip];
                endedLoggedIn.insert(ip);
            } else {
                endedLoggedIn.remove(ip);
            }
            continue;
        }
        if (kind == QLatin1String("drop")) {
            if (endedLoggedIn.remove(ip) && today)
                out.drops += 1;
            continue;
        }
        if (kind != QLatin1String("upload") || !today)
            continue;
        out.received += 1;
        // The detail: name · KB · seconds " วิ" · speed …
        const QStringList parts = f[3].split(QStringLiteral(" · "));
        bool ok = false;
        const double seconds = parts.size() > 2 ? parts[2].section(QLatin1Char(' '), 0, 0).toDouble(&ok) : 0;
        if (ok)
            out.seconds.append(seconds);
    }
    while (out.seconds.size() > kMaxDurations)
        out.seconds.removeFirst();
    return out;
}

void FTPTally::resume(const Earlier& earlier)
{
    roll();
    if (earlier.day != m_dayStamp)
        return;
    m_durations = earlier.seconds + m_durations;
    while (m_durations.size() > kMaxDurations)
        m_durations.removeFirst();
    FTPStats s = m_stats;
    s.receivedToday += earlier.received;
    s.drops += earlier.drops;
    if (!m_durations.isEmpty())
        s.avgSeconds = std::accumulate(m_durations.begin(), m_durations.end(), 0.0) / m_durations.size();
    setStats(s);
}

void FTPTally::roll()
{
    const QDateTime t = m_now();
    const QString today = QLocale::c().toString(t.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
    if (today != m_dayStamp) {
        m_dayStamp = today;
        m_durations.clear();
        FTPStats s = m_stats;
        s.receivedToday = 0;
        s.drops = 0;
        s.avgSeconds.reset();
        setStats(s);
    }
    if (m_ledger.day != FTPCameraLedger::dayKey(t)) {
        FTPCameraLedger ledger = m_ledger;
        ledger.roll(t);
        setLedger(ledger);
    }
}

bool FTPTally::login(const QString& ip)
{
    const bool first = !m_stats.lastConnectedAt.has_value();
    FTPStats s = m_stats;
    s.connectedFrom = ip;
    s.lastConnectedAt = m_now();
    setStats(s);
    roll();
    FTPCameraLedger ledger = m_ledger;
    ledger.login(ip, m_now());
    setLedger(ledger);
    return first;
}

void FTPTally::noCamera()
{
    if (!m_stats.connectedFrom)
        return;
    FTPStats s = m_stats;
    s.connectedFrom.reset();
    setStats(s);
}

void FTPTally::logout(const QString& ip)
{
    FTPCameraLedger ledger = m_ledger;
    ledger.logout(ip, m_now());
    setLedger(ledger);
}

void FTPTally::drop(const QString& ip)
{
    roll();
    FTPStats s = m_stats;
    s.drops += 1;
    setStats(s);
    FTPCameraLedger ledger = m_ledger;
    ledger.drop(ip, m_now());
    setLedger(ledger);
}

void FTPTally::received(const QString& safeName, std::optional<double> seconds)
{
    roll();
    FTPStats s = m_stats;
    s.receivedToday += 1;
    s.lastReceived = m_now();
    s.lastFile = safeName;
    if (seconds) {
        m_durations.append(*seconds);
        while (m_durations.size() > kMaxDurations)
            m_durations.removeFirst();
        s.avgSeconds = std::accumulate(m_durations.begin(), m_durations.end(), 0.0) / m_durations.size();
    }
    setStats(s);
}

void FTPTally::cameraReceived(const QString& ip, qint64 bytes, double seconds, const QString& safeName)
{
    FTPCameraLedger ledger = m_ledger;
    ledger.received(ip, bytes, seconds, safeName, m_now());
    setLedger(ledger);
}

void FTPTally::setPending(qint64 pending)
{
    FTPStats s = m_stats;
    s.pending = pending;
    setStats(s);
}

void FTPTally::setInboxCount(FTPRoute route, qint64 files)
{
    FTPStats s = m_stats;
    (route == FTPRoute::direct ? s.leftInInbox : s.pending) = files;
    s.inboxCounted = true;
    setStats(s);
}

void FTPTally::forgetInboxCount()
{
    FTPStats s = m_stats;
    s.leftInInbox = 0;
    s.inboxCounted = false;
    setStats(s);
}

void FTPTally::setStats(const FTPStats& stats)
{
    if (m_stats == stats)
        return;
    m_stats = stats;
    emit statsChanged();
}

void FTPTally::setLedger(const FTPCameraLedger& ledger)
{
    if (m_ledger == ledger)
        return;
    m_ledger = ledger;
    emit ledgerChanged();
}

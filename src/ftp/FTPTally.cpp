/*
 * Keeps the day's reception figures and a per-camera ledger in memory and signals when either
 * changes. Each update edits a copy and hands it to setStats() or setLedger(), which store it and
 * emit only if it differs. Counting first calls roll(), so that a new day starts from zero.
 * Figures kept on disk are read and dropped connections recorded behind the log's queued work,
 * using copied values.
 */
#include "ftp/FTPTally.h"

#include "core/Background.h"

#include <numeric>

FTPTally::FTPTally(std::function<QDateTime()> now, FTPDayFigures kept, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_kept(std::move(kept))
{
}

void FTPTally::readBack()
{
    inBackgroundVia(
        FTPLog::afterQueued, this, [kept = m_kept, startedAt = m_now()] { return kept.readBack(startedAt); },
        [this](const FTPDayFigures::Earlier& earlier) { resume(earlier); });
}

void FTPTally::resume(const FTPDayFigures::Earlier& earlier)
{
    roll();
    // A read begun before midnight may come back after it; its figures belong to the old day and
    // are dropped.
    if (earlier.day != m_dayStamp)
        return;
    // Earlier durations go in front to keep the list in order of arrival. With 2 and 4 seconds
    // read back and 6 measured since, the average becomes 4.
    m_durations = earlier.seconds + m_durations;
    FTPDayFigures::keepLast(m_durations);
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
    const QString today = FTPDayFigures::dayOf(t);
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
    // Must be read before setStats() fills the time in. roll() leaves that time alone, so a new
    // day does not make a login the first again.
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
    // Copied only after roll(): an older copy would put yesterday's counts back.
    FTPStats s = m_stats;
    s.drops += 1;
    setStats(s);
    FTPLog::afterQueued([kept = m_kept, day = m_dayStamp] { kept.drop(day); });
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
    // A photo with no known transfer time still counts, but leaves the average as it was.
    if (seconds) {
        m_durations.append(*seconds);
        FTPDayFigures::keepLast(m_durations);
        s.avgSeconds = std::accumulate(m_durations.begin(), m_durations.end(), 0.0) / m_durations.size();
    }
    setStats(s);
}

FTPLog::Written FTPTally::keep(std::optional<double> seconds) const
{
    // The day is fixed here, not when the line is written, so a photo logged after midnight stays
    // with the day it was counted under. Call after received(), which brings that day up to date.
    return [kept = m_kept, day = m_dayStamp, seconds](qint64 logSize, const QByteArray& line) {
        kept.photo(day, seconds, {logSize, line});
    };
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
    // This zero means "not known" until setInboxCount() sets the flag again; `pending` keeps its
    // value.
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

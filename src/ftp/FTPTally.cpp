#include "ftp/FTPTally.h"

#include <QLocale>

#include <numeric>

namespace {

constexpr qsizetype kMaxDurations = 50;

} // namespace

FTPTally::FTPTally(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
{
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

void FTPTally::received(const QString& safeName, double seconds)
{
    roll();
    FTPStats s = m_stats;
    s.receivedToday += 1;
    s.lastReceived = m_now();
    s.lastFile = safeName;
    m_durations.append(seconds);
    while (m_durations.size() > kMaxDurations)
        m_durations.removeFirst();
    s.avgSeconds = std::accumulate(m_durations.begin(), m_durations.end(), 0.0) / m_durations.size();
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

void FTPTally::addPending(qint64 delta)
{
    setPending(qMax<qint64>(0, m_stats.pending + delta));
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

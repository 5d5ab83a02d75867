// LAN addresses, the day roll of the counters and the inbox count.
#include "ftp/FTPServer.h"

#include "ftp/FTPNet.h"

#include <QDir>
#include <QLocale>

void FTPServer::refreshIPs()
{
    const auto entries = m_env.interfaces();
    // Without a result from the interface query the previous addresses stand. An empty list is a
    // result, and it clears them.
    if (!entries)
        return;
    const QStringList ips = FTPNet::lanAddresses(*entries);
    if (ips == m_lanIPs)
        return;
    m_lanIPs = ips;
    emit lanIPsChanged();
}

std::optional<QString> FTPServer::primaryIP() const
{
    if (m_lanIPs.isEmpty())
        return std::nullopt;
    return m_lanIPs.first();
}

std::optional<QString> FTPServer::subnetPrefix() const
{
    const auto ip = primaryIP();
    if (!ip)
        return std::nullopt;
    const QStringList parts = ip->split(QLatin1Char('.'));
    if (parts.size() != 4 || std::any_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); }))
        return std::nullopt;
    return parts.mid(0, 3).join(QLatin1Char('.')) + QLatin1Char('.');
}

void FTPServer::rollDay()
{
    const QDateTime t = now();
    const QString today = QLocale::c().toString(t.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
    // The stamps are compared for inequality, so a clock set back to yesterday also starts a new
    // day.
    if (today != m_dayStamp) {
        m_dayStamp = today;
        m_durations.clear();
        FTPStats s = m_stats;
        s.receivedToday = 0;
        s.drops = 0;
        s.avgSeconds.reset();
        setStats(s);
    }
    // The ledger carries its own day key, so it rolls independently of the stats above.
    if (m_camLedger.day != FTPCameraLedger::dayKey(t)) {
        FTPCameraLedger ledger = m_camLedger;
        ledger.roll(t);
        setLedger(ledger);
    }
}

void FTPServer::recount()
{
    // On the direct route storeDirect() and resized() keep the pending count, and a folder count
    // would overwrite it.
    if (m_route == FTPRoute::direct)
        return;
    const QStringList names =
        QDir(m_inboxDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Temporary files and folders such as _suspect are left out: "a.jpg",
    // ".ftp-1A2B3C4D-b.jpg.tmp" and "_suspect" count as 1.
    const auto count = std::count_if(names.begin(), names.end(), [](const QString& n) {
        return !n.startsWith(QLatin1Char('.')) && !n.startsWith(QLatin1Char('_'));
    });
    if (m_stats.pending == count)
        return;
    FTPStats s = m_stats;
    s.pending = count;
    setStats(s);
}

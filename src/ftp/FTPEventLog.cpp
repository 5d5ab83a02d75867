/*
 * Keeps the recent events in memory and passes each on to the FTP log. Both forms of record() put
 * the event into the list first and then queue its line, so eventsChanged is emitted without
 * waiting for the disk.
 */
#include "ftp/FTPEventLog.h"

#include "ftp/FTPLog.h"

namespace {

constexpr qsizetype kMaxEvents = 40;

} // namespace

FTPEventLog::FTPEventLog(QString path, std::function<QDateTime()> now, FileWriter& files, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_now(std::move(now))
    , m_files(files)
{
}

void FTPEventLog::record(FTPEventKind kind, const QString& ip, const QString& detail, bool standIn)
{
    add(kind, ip, detail, standIn);
    line(ip, rawValue(kind), detail);
}

void FTPEventLog::record(FTPEventKind kind, const QString& ip, const QString& detail, FTPLog::Written written)
{
    add(kind, ip, detail, false);
    line(ip, rawValue(kind), detail, std::move(written));
}

void FTPEventLog::add(FTPEventKind kind, const QString& ip, const QString& detail, bool standIn)
{
    FTPEvent e;
    e.time = m_now();
    e.ip = ip;
    e.kind = kind;
    e.detail = detail;
    e.standIn = standIn;
    e.standInReason = standIn ? m_standInReason : StandInReason::locked;
    m_events.prepend(e);
    while (m_events.size() > kMaxEvents)
        m_events.removeLast();
    emit eventsChanged();
}

void FTPEventLog::line(const QString& ip, const QString& kind, const QString& text, FTPLog::Written written)
{
    // Reads the clock anew, so the line's stamp may be slightly later than the event's time.
    FTPLog::line(m_path, {ip, kind, text}, m_now(), m_files, std::move(written));
}

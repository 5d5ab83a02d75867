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
    line(ip, rawValue(kind), detail);
}

void FTPEventLog::line(const QString& ip, const QString& kind, const QString& text)
{
    FTPLog::line(m_path, {ip, kind, text}, m_now(), m_files);
}

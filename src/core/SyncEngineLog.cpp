// The figures SyncEngine reads back from the uploader's log.
#include "core/SyncEngine.h"

void SyncEngine::refreshFromLog()
{
    if (m_logReading) {
        m_logAgain = true;
        return;
    }
    m_logReading = true;
    offMain([dir = dataDir(), now = m_env.now()] {
        std::optional<LogSummary> s = UploadLog::read(dir, now);
        return [s = std::move(s)](SyncEngine& e) { e.applyLog(s); };
    });
}

void SyncEngine::applyLog(std::optional<LogSummary> s)
{
    m_logReading = false;
    if (s) {
        int n = s->today;
        if (s->partial && s->day == m_todayKey)
            n = std::max(n, m_uploadedToday); // an incomplete read never lowers today's count
        publish(m_uploadedToday, n);
        m_todayKey = s->day;
        m_activity = s->acts;
        emit changed();
        if (s->recent != m_recentUploads) {
            m_recentUploads = s->recent;
            emit recentUploadsChanged();
        }
        publish(m_hourly, s->hourly);
        publish(m_uploadFolders, s->folders);
        std::optional<QDateTime> newest;
        if (!s->recent.isEmpty())
            newest = UploadLog::stampDate(s->recent.first().stamp);
        publish(m_lastLogUpload, newest);
    }
    if (m_logAgain) {
        m_logAgain = false;
        refreshFromLog();
    }
    rollDay(); // a read that began before midnight is read again for the new day
}

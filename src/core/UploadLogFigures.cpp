/*
 * Keeps the latest log summary for the views and refreshes it in a cycle: refresh() starts a
 * background read, apply() takes over its result, and requests made meanwhile collapse into one
 * further read. m_reading and m_again drive that cycle, while m_todayKey names the day to which
 * today's count and the hourly figures belong.
 */
#include "core/UploadLogFigures.h"

#include "core/ChangeTo.h"

#include <QLocale>

// m_env is kept as a reference, so it must outlive this object; it must also stay declared before
// m_todayKey, whose initializer calls dayKey().
UploadLogFigures::UploadLogFigures(QString dataDir, const SyncEngineEnv& env, QObject* parent)
    : QObject(parent)
    , m_dataDir(std::move(dataDir))
    , m_env(env)
    , m_todayKey(dayKey())
{
}

void UploadLogFigures::refresh()
{
    if (m_reading) {
        m_again = true;
        return;
    }
    m_reading = true;
    // The directory and the moment are captured by value, so the read itself touches no member of
    // this object.
    m_env.offMain(
        this, [dir = m_dataDir, now = m_env.now()] { return UploadLog::read(dir, now); },
        [this](std::optional<LogSummary> s) { apply(std::move(s)); });
}

void UploadLogFigures::apply(std::optional<LogSummary> s)
{
    m_reading = false;
    if (s) {
        int n = s->today;
        // With 40 shown, a partial read of 25 leaves 40. The day test keeps an earlier day's count
        // from being carried into a new one.
        if (s->partial && s->day == m_todayKey)
            n = std::max(n, m_uploadedToday); // an incomplete read never lowers today's count
        if (changeTo(m_uploadedToday, n))
            emit changed();
        // Taking the day of the read, not the current day, lets rollDay() below notice that
        // midnight passed meanwhile.
        m_todayKey = s->day;
        m_activity = s->acts;
        emit changed();
        if (s->recent != m_recentUploads) {
            m_recentUploads = s->recent;
            emit recentUploadsChanged();
        }
        if (changeTo(m_hourly, s->hourly))
            emit changed();
        if (changeTo(m_uploadFolders, s->folders))
            emit changed();
        std::optional<QDateTime> newest;
        if (!s->recent.isEmpty())
            newest = UploadLog::stampDate(s->recent.first().stamp);
        if (changeTo(m_lastLogUpload, newest))
            emit changed();
    }
    if (m_again) {
        m_again = false;
        refresh();
    }
    rollDay(); // a read that began before midnight is read again for the new day
}

void UploadLogFigures::addToday(int uploaded)
{
    // The sum is provisional: the next complete read replaces it with the log's own count, so the
    // photos are not counted twice.
    if (changeTo(m_uploadedToday, m_uploadedToday + uploaded))
        emit changed();
}

QString UploadLogFigures::dayKey() const
{
    return QLocale::c().toString(m_env.now(), QStringLiteral("yyyy/MM/dd"));
}

void UploadLogFigures::rollDay()
{
    const QString today = dayKey();
    if (today == m_todayKey)
        return;
    m_todayKey = today;
    if (changeTo(m_uploadedToday, 0))
        emit changed();
    if (changeTo(m_hourly, std::array<int, 24>{}))
        emit changed();
    refresh();
}

/*
 * Holds the uploader's snapshot and passes it on when it has changed. Callers edit snap() directly
 * and then call publish(); log() does both for a line of text, and logOnce() and
 * noteWriteFailure() go through log(). syncLog() writes to a file instead and turns to the others
 * only when that fails.
 */
#include "web/UploaderJournal.h"

#include "core/Graphemes.h"
#include "core/UploadLog.h"
#include "web/UploaderFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int kLogLines = 200;
constexpr int kShownError = 120;

} // namespace

UploaderJournal::UploaderJournal(QString dir, Clock clock, bool pluginCarried)
    : m_dir(std::move(dir))
    , m_clock(std::move(clock))
    , m_pluginCarried(pluginCarried)
{
}

void UploaderJournal::showError(const ApiError& error)
{
    const QString own = Graphemes::fit(thai(error), kShownError);
    const QString withPlugin = Graphemes::fit(error.thai(), kShownError);
    m_snap.lastError = own;
    m_snap.lastErrorCode = error.code;
    // An empty value means that both wordings read the same.
    m_snap.lastErrorWithPlugin = own == withPlugin ? std::nullopt : std::optional<QString>(withPlugin);
}

void UploaderJournal::clearError()
{
    m_snap.lastError.clear();
    m_snap.lastErrorCode.reset();
    m_snap.lastErrorWithPlugin.reset();
}

void UploaderJournal::log(const QString& text)
{
    const QString stamp = QLocale::c().toString(m_clock().toLocalTime(), QStringLiteral("HH:mm:ss"));
    m_snap.recentLog.prepend(stamp + QStringLiteral("  ") + text);
    while (m_snap.recentLog.size() > kLogLines)
        m_snap.recentLog.removeLast();
    m_newLog.append(text);
    while (m_newLog.size() > kLogLines)
        m_newLog.removeFirst();
    publish();
}

void UploaderJournal::logOnce(const QString& key, const QString& text)
{
    if (m_loggedOnce.contains(key))
        return;
    m_loggedOnce.insert(key);
    log(text);
}

void UploaderJournal::noteWriteFailure(const QString& path)
{
    qWarning("uploader: cannot write %s", qPrintable(path));
    logOnce(QStringLiteral("write\t") + path,
            QStringLiteral("⚠ บันทึกไฟล์ ") + QFileInfo(path).fileName()
                + QStringLiteral(" ของตัวส่งรูปไม่ได้ (ดิสก์เต็มหรือไม่มีสิทธิ์เขียน?)"));
}

void UploaderJournal::syncLog(const QString& path)
{
    const QString file = m_dir + QStringLiteral("/sync.log");
    const QFileInfo info(file);
    if (info.exists() && info.size() > UploadLog::rotateBytes) {
        // QFile::rename() does not overwrite, so the previous ".1" must go first; one older log is
        // kept.
        QFile::remove(file + QStringLiteral(".1"));
        QFile::rename(file, file + QStringLiteral(".1"));
    }
    if (!UploaderFiles::append(file, UploadLog::line(path, m_clock())))
        noteWriteFailure(file);
}

QStringList UploaderJournal::takeNewLog()
{
    return std::exchange(m_newLog, {});
}

void UploaderJournal::publish()
{
    if (m_published == m_snap)
        return;
    // Stored before the callback runs, so a publish() from inside it with an unchanged snapshot
    // returns at once instead of recursing.
    m_published = m_snap;
    if (onPublish)
        onPublish(m_snap);
}

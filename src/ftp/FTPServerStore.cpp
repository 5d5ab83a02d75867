// The store pipeline: where a finished upload ends up, and its counting.
#include "ftp/FTPServer.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPResize.h"
#include "ftp/Kilobytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <numeric>

namespace {

// Both limits keep the lists from growing through a long event; the oldest entry goes first.
constexpr qsizetype kMaxSizes = 50;
constexpr qsizetype kMaxDurations = 50;

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Moves `temp` to a free name for `name` in `dir` (created when missing).
bool moveInto(const QString& temp, const QString& dir, const QString& name)
{
    // The result of mkpath needs no check of its own: without the folder the rename below fails
    // and returns false.
    QDir().mkpath(dir);
    // QFile::rename does not overwrite an existing file, so a name taken since uniquePath() looked
    // makes the move fail instead of replacing a picture.
    return QFile::rename(temp, FTPInboxPlan::uniquePath(dir, name, fileExists));
}

// It travels to resized() as an int, because a type of this unnamed namespace cannot be named in
// the class declaration.
enum class ResizeOutcome { resized, setAside, kept };

} // namespace

QString FTPServer::destDir() const
{
    // The folder is worked out anew on each call, so after a change of route or job an upload goes
    // where the settings point when it is stored, not where its temporary file was made.
    if (m_route == FTPRoute::direct)
        return outDir() + QLatin1Char('/') + FTPInboxPlan::jobFolder(m_job);
    return m_inboxDir;
}

QString FTPServer::tempPath(const QString& name)
{
    const QString dir = destDir();
    QDir().mkpath(dir);
    // Eight hex digits keep two uploads of the same name apart, as in ".ftp-1A2B3C4D-A.JPG.tmp".
    // The leading dot keeps the file out of recount().
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return dir + QStringLiteral("/.ftp-") + id + QLatin1Char('-') + name + QStringLiteral(".tmp");
}

std::optional<qint64> FTPServer::storedSize(const QString& safeName) const
{
    // The answer comes from memory, not from the disk: a name pushed out by 50 newer ones is
    // unknown, even if its file is still there.
    for (auto it = m_sizes.crbegin(); it != m_sizes.crend(); ++it)
        if (it->first == safeName)
            return it->second;
    return std::nullopt;
}

void FTPServer::store(const Upload& up, std::function<void(StoreResult)> reply)
{
    rollDay();
    const QString safe = FTPInboxPlan::safeName(up.name);
    // A test upload ends before the completeness check and leaves no trace in counters, events or
    // callbacks.
    if (up.isTest) {
        QFile::remove(up.temp);
        reply(StoreResult::stored);
        return;
    }
    // Only names that isJPEG() accepts are checked for completeness; other files pass with any
    // content above 0 bytes.
    if (up.bytes <= 0 || (FTPInboxPlan::isJPEG(safe) && !FTPInboxPlan::looksCompleteJPEG(up.temp))) {
        storeSuspect(up, safe, reply);
        return;
    }
    if (m_route == FTPRoute::direct) {
        if (FTPInboxPlan::isImage(safe)) {
            storeDirect(up, safe, reply);
            return;
        }
        // Files that are not images cannot be resized, so they go to _raw as they came. They are
        // counted, but the received callbacks are not called for them.
        const QString rawDir = destDir() + QStringLiteral("/_raw");
        if (!moveInto(up.temp, rawDir, safe)) {
            storeFailed(up, safe);
            QFile::remove(up.temp);
            reply(StoreResult::failed);
            return;
        }
        remember(safe, up.bytes);
        counted(safe, up.bytes, up.seconds, up.ip, up.local);
        reply(StoreResult::stored);
        return;
    }
    const QString dest = FTPInboxPlan::uniquePath(m_inboxDir, safe, fileExists);
    if (!QFile::rename(up.temp, dest)) {
        storeFailed(up, safe);
        QFile::remove(up.temp);
        reply(StoreResult::failed);
        return;
    }
    remember(safe, up.bytes);
    counted(safe, up.bytes, up.seconds, up.ip, up.local);
    // The callbacks get the final path, which may differ from the camera's name when that was
    // taken.
    if (onReceivedFrom)
        onReceivedFrom(dest, FTPRoute::lightroom, up.ip);
    if (onReceived)
        onReceived(dest, FTPRoute::lightroom);
    // Counting comes after the callbacks, so a file they have already moved away is not counted as
    // pending.
    recount();
    reply(StoreResult::stored);
}

// The problem text and event of a file that could not be put in place.
void FTPServer::storeFailed(const Upload& up, const QString& safe)
{
    setLastError(QStringLiteral("เก็บไฟล์ ") + safe + QStringLiteral(" ไม่ได้ (โฟลเดอร์ปลายทางมีปัญหา?)"));
    // The name lets counted() withdraw the problem when a file of the same name arrives intact.
    m_errorFile = safe;
    if (!up.local)
        record(FTPEventKind::failed, up.ip, safe + QStringLiteral(" เก็บลงโฟลเดอร์ไม่ได้"));
}

void FTPServer::storeSuspect(const Upload& up, const QString& safe, const std::function<void(StoreResult)>& reply)
{
    if (!moveInto(up.temp, destDir() + QStringLiteral("/_suspect"), safe)) {
        // The received bytes stay in their temporary file; the camera is told.
        storeFailed(up, safe);
        reply(StoreResult::failed);
        return;
    }
    setLastError(QStringLiteral("ไฟล์ ") + safe
                 + QStringLiteral(" อาจไม่สมบูรณ์ — แยกไว้ในโฟลเดอร์ _suspect (ไม่ส่งให้แขก) · ถ้ารูปนี้สำคัญ ให้ส่งจากกล้องใหม่"));
    m_errorFile = safe;
    if (!up.local)
        record(FTPEventKind::suspect, up.ip,
               safe + QStringLiteral(" · ") + QString::number(wholeKB(up.bytes))
                   + QStringLiteral(" KB — ไฟล์อาจไม่ครบ แยกไว้ใน _suspect"));
    // This path calls neither remember() nor counted(), so the file adds nothing to the day's
    // count and storedSize() does not learn of it.
    reply(StoreResult::suspect);
}

void FTPServer::storeDirect(const Upload& up, const QString& safe, const std::function<void(StoreResult)>& reply)
{
    const QString jobDir = destDir();
    // The output always ends in .jpg, whatever the input was. The reserved names cover resizes
    // that have not written yet; without them two files "A.JPG" in quick succession would get the
    // same path.
    const QString full = FTPInboxPlan::uniquePath(jobDir, FTPInboxPlan::stem(safe) + QStringLiteral(".jpg"),
                                                  [this](const QString& p) {
                                                      return fileExists(p) || m_reserved.contains(p);
                                                  });
    m_reserved.insert(full);
    // The thumbnail takes its name from the chosen path, so the pair still matches when
    // uniquePath() had to alter it.
    const QString thumb = jobDir + QStringLiteral("/thumbs/") + QFileInfo(full).fileName();
    FTPStats s = m_stats;
    // This raise is matched by the one decrement in resized(), which runs for each of the three
    // outcomes.
    s.pending += 1;
    setStats(s);
    // The size is that of the upload, not of the resized picture, and it is known before the
    // resize ends.
    remember(safe, up.bytes);
    // The job works on captured copies and leaves the members alone. The queued call brings the
    // outcome to this object's thread, where resized() changes them.
    m_resizes.start([this, up, safe, full, thumb, jobDir, reply] {
        ResizeOutcome outcome = ResizeOutcome::resized;
        if (FTPResize::make(up.temp, full, thumb))
            QFile::remove(up.temp);
        else
            outcome = moveInto(up.temp, jobDir + QStringLiteral("/_failed"), safe) ? ResizeOutcome::setAside
                                                                                   : ResizeOutcome::kept;
        QMetaObject::invokeMethod(
            this, [this, up, safe, full, outcome, reply] { resized(up, safe, full, int(outcome), reply); },
            Qt::QueuedConnection);
    });
}

void FTPServer::resized(const Upload& up, const QString& safe, const QString& full, int outcome,
                        const std::function<void(StoreResult)>& reply)
{
    // From here on either the file on disk holds the name, or the name is free again.
    m_reserved.remove(full);
    FTPStats s = m_stats;
    // The floor matters when recount() has set the number anew, after a change of route, while the
    // resize ran.
    s.pending = qMax<qint64>(0, s.pending - 1);
    setStats(s);
    switch (ResizeOutcome(outcome)) {
    case ResizeOutcome::resized:
        counted(safe, up.bytes, up.seconds, up.ip, up.local);
        if (onReceivedFrom)
            onReceivedFrom(full, FTPRoute::direct, up.ip);
        if (onReceived)
            onReceived(full, FTPRoute::direct);
        reply(StoreResult::stored);
        return;
    case ResizeOutcome::setAside:
        setLastError(QStringLiteral("ย่อรูป ") + safe
                     + QStringLiteral(" ไม่ได้ (ไฟล์เสีย?) — เก็บต้นฉบับไว้ในโฟลเดอร์ _failed ของงาน"));
        m_errorFile = safe;
        if (!up.local)
            record(FTPEventKind::failed, up.ip, safe + QStringLiteral(" ย่อรูปไม่ได้ → เก็บไว้ใน _failed"));
        // The camera hears success although the resize failed: the original lies in _failed, and
        // sending it again would not help.
        reply(StoreResult::stored);
        return;
    case ResizeOutcome::kept:
        // Neither resized nor set aside: the bytes stay in the temporary
        // file and the camera is asked to send again.
        storeFailed(up, safe);
        reply(StoreResult::failed);
        return;
    }
}

void FTPServer::counted(const QString& name, qint64 bytes, double seconds, const QString& ip, bool local)
{
    // A resize can begin before midnight and end after it; the file then counts for the new day.
    rollDay();
    FTPStats s = m_stats;
    s.receivedToday += 1;
    s.lastReceived = now();
    s.lastFile = name;
    m_durations.append(seconds);
    while (m_durations.size() > kMaxDurations)
        m_durations.removeFirst();
    // The average covers at most the last 50 uploads. One was appended just above, so the divisor
    // is at least 1.
    s.avgSeconds = std::accumulate(m_durations.begin(), m_durations.end(), 0.0) / m_durations.size();
    setStats(s);
    // A file that arrives intact withdraws the problem its name caused, but only if the text shown
    // still mentions that name.
    if (!m_errorFile.isEmpty() && m_errorFile == name) {
        if (m_lastError.contains(name))
            setLastError(QString());
        m_errorFile.clear();
    }
    // A local upload leaves in both branches: it proves nothing about the camera's data
    // connection, so the active-mode error stays, and it makes no event or ledger entry.
    if (m_activeErr) {
        if (local)
            return;
        if (m_lastError == activeFailedText)
            setLastError(QString());
        m_activeErr = false;
    } else if (local) {
        return;
    }
    record(FTPEventKind::upload, ip, uploadDetail(name, bytes, seconds));
    FTPCameraLedger ledger = m_camLedger;
    ledger.received(ip, bytes, seconds, name, now());
    setLedger(ledger);
}

void FTPServer::remember(const QString& name, qint64 bytes)
{
    // Taking the old entry out first moves a repeated name to the newest end and keeps each name
    // in the list once.
    m_sizes.removeIf([&](const QPair<QString, qint64>& e) { return e.first == name; });
    m_sizes.append({name, bytes});
    while (m_sizes.size() > kMaxSizes)
        m_sizes.removeFirst();
}

QString FTPServer::uploadDetail(const QString& name, qint64 bytes, double seconds)
{
    const qint64 kbps = kbPerSecond(bytes, seconds);
    QString text = name + QStringLiteral(" · ") + QString::number(wholeKB(bytes)) + QStringLiteral(" KB · ")
        + QString::asprintf("%.1f", seconds) + QStringLiteral(" วิ · ") + QString::number(kbps)
        + QStringLiteral(" KB/วิ");
    // Small files end too soon to judge the network by: 3 MB in 20 s, about 150 KB/s, gets the
    // hint, while 500 KB at the same speed does not.
    if (bytes > 1'048'576 && kbps <= 299)
        text += QStringLiteral(" · Wi-Fi ช้า — ย้ายกล้อง/Mac ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium");
    return text;
}

// Session bookkeeping: logins, session ends and drops, the event list and
// the problem texts of incomplete or unwritable files.
#include "ftp/FTPServer.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPSession.h"

namespace {

// Limits the list shown to the user; the log file gets a line for each event regardless.
constexpr qsizetype kMaxEvents = 40;

} // namespace

// Counts a login for the camera's address. Loopback sessions return first, so a self-test never
// appears as a connected camera.
void FTPServer::sessionAuthed(FTPSession* session)
{
    const QString ip = session->remoteIP();
    if (FTPNet::isLoopback(ip))
        return;
    // Must be read before lastConnectedAt is set below, or no login would look like the first.
    const bool first = !m_stats.lastConnectedAt.has_value();
    FTPStats s = m_stats;
    s.connectedFrom = ip;
    s.lastConnectedAt = now();
    setStats(s);
    rollDay();
    // Copied after rollDay, so that setLedger does not write back a ledger from before the day
    // changed.
    FTPCameraLedger ledger = m_camLedger;
    ledger.login(ip, now());
    setLedger(ledger);
    if (first && onFirstConnect)
        onFirstConnect();
}

void FTPServer::sessionEnded(FTPSession* session, bool drop, bool midTransfer, const QString& why, qint64 kb,
                             double silent, const QString& file)
{
    // Only the first report of a session's end gets past here; a repeated one finds the session
    // already removed and is not counted or logged twice.
    if (!m_sessions.remove(session))
        return;
    // Deletion waits for the event loop, which is why the session can still be read further down.
    session->deleteLater();
    // True when no logged-in camera remains, also for an empty book. While a second camera is
    // still logged in, connectedFrom keeps its value. This runs before the loopback return, so it
    // is checked at the end of local sessions too.
    const bool cameraLeft = std::none_of(m_sessions.begin(), m_sessions.end(), [](const FTPSession* s) {
        return s->authed() && !s->isLocal();
    });
    if (cameraLeft && m_stats.connectedFrom) {
        FTPStats s = m_stats;
        s.connectedFrom.reset();
        setStats(s);
    }
    const QString ip = session->remoteIP();
    if (FTPNet::isLoopback(ip))
        return;
    const bool authed = session->authed();
    if (authed) {
        FTPCameraLedger ledger = m_camLedger;
        ledger.logout(ip, now());
        setLedger(ledger);
    }
    // A drop after 512 KB and 12.9 silent seconds reads "why=ETIMEDOUT mid=1 kb=512 silent=12s
    // file=A.JPG": seconds are cut, not rounded, and the file part is left out when the name is
    // empty.
    log(ip, drop ? QStringLiteral("drop") : QStringLiteral("end"),
        QStringLiteral("why=") + why + QStringLiteral(" mid=") + (midTransfer ? QLatin1Char('1') : QLatin1Char('0'))
            + QStringLiteral(" kb=") + QString::number(kb) + QStringLiteral(" silent=")
            + QString::number(qint64(silent)) + QLatin1Char('s')
            + (file.isEmpty() ? QString() : QStringLiteral(" file=") + file));
    if (drop) {
        const DropInfo info = dropInfo(why, midTransfer, kb, file);
        // A drop before login is still recorded as an event, but raises neither the day's count
        // nor the camera's.
        if (authed && info.counts) {
            rollDay();
            FTPStats s = m_stats;
            s.drops += 1;
            setStats(s);
            FTPCameraLedger ledger = m_camLedger;
            ledger.drop(ip, now());
            setLedger(ledger);
        }
        record(info.kind, ip, info.detail);
        return;
    }
    const QString detail = why == QLatin1String("stop") ? QStringLiteral("ปิดตู้รับไฟล์ → Mac ตัดการเชื่อมต่อ")
        : authed                                         ? QStringLiteral("กล้องตัดการเชื่อมต่อ (ปกติ)")
                                                         : QStringLiteral("ตัดการเชื่อมต่อ (ยังไม่ได้ล็อกอิน)");
    record(FTPEventKind::disconnect, ip, detail);
}

// Decides whether a lost connection counts as a drop. A timeout between files is shown as a plain
// disconnect and not counted, while the same timeout during a transfer counts and names the file
// and the KB received.
FTPServer::DropInfo FTPServer::dropInfo(const QString& why, bool mid, qint64 kb, const QString& file)
{
    const QString cause = why == QLatin1String("ETIMEDOUT")
        ? QStringLiteral("กล้องเงียบหายไป ~3 นาที (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)")
        : why == QLatin1String("ECONNRESET") ? QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ")
        : why == QLatin1String("FIN")        ? QStringLiteral("กล้องตัดการเชื่อมต่อเอง")
                                             : QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)");
    if (!mid) {
        if (why == QLatin1String("ETIMEDOUT"))
            return {false, FTPEventKind::disconnect, cause};
        return {true, FTPEventKind::drop, cause};
    }
    const QString detail = QStringLiteral("หลุดระหว่างส่ง")
        + (file.isEmpty() ? QStringLiteral("ไฟล์") : QLatin1Char(' ') + file) + QStringLiteral(": ") + cause
        + QStringLiteral(" · ได้ ") + QString::number(kb) + QStringLiteral(" KB");
    return {true, FTPEventKind::drop, detail};
}

void FTPServer::record(FTPEventKind kind, const QString& ip, const QString& detail)
{
    FTPEvent e;
    e.time = now();
    e.ip = ip;
    e.kind = kind;
    e.detail = detail;
    m_events.prepend(e);
    // The newest event is at the front, so trimming from the back drops the oldest: the 41st event
    // pushes out the first.
    while (m_events.size() > kMaxEvents)
        m_events.removeLast();
    emit eventsChanged();
    log(ip, rawValue(kind), detail);
}

void FTPServer::noteTruncated(const QString& name)
{
    const QString safe = FTPInboxPlan::safeName(name);
    setLastError(QStringLiteral("ไฟล์ ") + safe
                 + QStringLiteral(" มาไม่ครบ (Wi-Fi สะดุด?) — ถ้ากล้องไม่ส่งซ้ำใน 1 นาที ให้ปิด-เปิดกล้อง (หรือเปิด Keep connection)"));
    // Keeps the name in the same cleaned form as the message, so a later comparison must use
    // safeName too.
    m_errorFile = safe;
}

void FTPServer::noteDiskError(const QString& name)
{
    const QString safe = FTPInboxPlan::safeName(name);
    setLastError(QStringLiteral("เขียนไฟล์ ") + safe + QStringLiteral(" ลงดิสก์ไม่ได้ (ดิสก์เต็ม?) — เคลียร์พื้นที่แล้วให้กล้องส่งใหม่"));
    m_errorFile = safe;
}

void FTPServer::noteActiveFailed()
{
    setLastError(activeFailedText);
    m_activeErr = true;
}

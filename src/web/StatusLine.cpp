#include "web/StatusLine.h"

#include "core/Graphemes.h"

#include <QStringList>

#include <algorithm>

namespace StatusLine {

std::optional<QString> stateText(UploaderState state)
{
    switch (state) {
    case UploaderState::idle: return std::nullopt;
    case UploaderState::running: return QStringLiteral("กำลังส่ง");
    case UploaderState::noKey: return QStringLiteral("ยังไม่ใส่รหัสสตูดิโอ");
    case UploaderState::badKey: return QStringLiteral("รหัสสตูดิโอใช้ไม่ได้");
    case UploaderState::paused: return QStringLiteral("สตูดิโอพักอยู่");
    case UploaderState::closing: return QStringLiteral("สตูดิโอกำลังปิด");
    case UploaderState::blocked: return QStringLiteral("สตูดิโอถูกบล็อก");
    case UploaderState::suspended: return QStringLiteral("สตูดิโอถูกระงับ");
    case UploaderState::belowMin: return QStringLiteral("แอพเก่าเกินไป");
    case UploaderState::quotaBytes: return QStringLiteral("พื้นที่เต็ม");
    case UploaderState::captive: return QStringLiteral("ติดหน้าล็อกอิน Wi‑Fi");
    case UploaderState::offline: return QStringLiteral("ออฟไลน์");
    case UploaderState::webNotReady: return QStringLiteral("เว็บยังไม่พร้อม");
    case UploaderState::backoff: return QStringLiteral("รอส่งใหม่");
    case UploaderState::otherInstance: return QStringLiteral("เปิดแอพซ้อน");
    case UploaderState::deviceLimit: return QStringLiteral("เครื่องเกินจำนวน");
    case UploaderState::deviceRevoked: return QStringLiteral("เครื่องถูกถอด");
    case UploaderState::termsRequired: return QStringLiteral("ต้องยอมรับข้อตกลง");
    }
    return std::nullopt;
}

QString make(const UploaderSnapshot& snapshot, std::optional<int> pluginSilentMinutes, const std::optional<QString>& ftp)
{
    QStringList parts;
    parts << (snapshot.pending > 0 ? QStringLiteral("รอส่ง ") + QString::number(snapshot.pending) + QStringLiteral(" รูป")
                                   : QStringLiteral("ส่งครบแล้ว"));
    if (const auto state = stateText(snapshot.state))
        parts << *state;
    if (pluginSilentMinutes)
        parts << QStringLiteral("ปลั๊กอินเงียบ ") + QString::number(*pluginSilentMinutes) + QStringLiteral(" นาที");
    if (ftp && !ftp->isEmpty())
        parts << *ftp;
    if (!snapshot.lastError.isEmpty())
        parts << snapshot.lastError;
    return Graphemes::fit(parts.join(QStringLiteral(" · ")), 160);
}

StatusBody body(const UploaderSnapshot& snapshot, bool pluginAlive, const QString& mode, const QString& line,
                const DeviceIdentity& device, const std::optional<UsageDay>& usage)
{
    static const QStringList modes{QStringLiteral("lr"), QStringLiteral("ftp"), QStringLiteral("ftpDirect"),
                                   QStringLiteral("idle")};
    StatusBody b;
    b.pending = std::max(0, snapshot.pending);
    b.failed24h = std::max(0, snapshot.failed24h);
    b.lastError = Graphemes::fit(snapshot.lastError, 120);
    b.pluginAlive = pluginAlive;
    b.lastPassAt = snapshot.lastPassAt ? snapshot.lastPassAt->toUTC().toString(Qt::ISODate) : QString();
    b.mode = modes.contains(mode) ? mode : QStringLiteral("idle");
    b.line = Graphemes::fit(line, 160);
    b.deviceName = Graphemes::fit(device.name, 40);
    b.usage = usage;
    return b;
}

} // namespace StatusLine

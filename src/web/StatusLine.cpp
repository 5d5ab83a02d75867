/*
 * Builds the status text and the report body from an uploader snapshot, keeping no state between
 * calls. The caller runs make first and hands the finished line to body. Both take the error
 * through postedError, so the line and the body's error field share one wording, though each is
 * cut to its own length.
 */
#include "web/StatusLine.h"

#include "core/Graphemes.h"

#include <QStringList>

#include <algorithm>

namespace {

// The last error as a build carrying the plug-in words it: what every build posts.
QString postedError(const UploaderSnapshot& snapshot)
{
    // A plug-in wording that is set but empty still wins, since value_or falls back only when none
    // is set.
    return snapshot.lastErrorWithPlugin.value_or(snapshot.lastError);
}

} // namespace

namespace StatusLine {

std::optional<QString> stateText(UploaderState state)
{
    // There is no default label, so a compiler can warn when a new state has no case; the return
    // after the switch serves values outside the enum.
    switch (state) {
    case UploaderState::idle:
    case UploaderState::running: return std::nullopt;
    case UploaderState::noKey: return QStringLiteral("ยังไม่ได้ใส่รหัส");
    case UploaderState::badKey: return QStringLiteral("รหัสใช้ไม่ได้");
    case UploaderState::paused: return QStringLiteral("สตูดิโอถูกพัก");
    case UploaderState::closing: return QStringLiteral("สตูดิโอกำลังปิด");
    case UploaderState::blocked: return QStringLiteral("สตูดิโอถูกบล็อก");
    case UploaderState::suspended: return QStringLiteral("สตูดิโอถูกระงับ");
    case UploaderState::belowMin: return QStringLiteral("ต้องอัปเดตแอพ");
    case UploaderState::quotaBytes: return QStringLiteral("พื้นที่เต็ม");
    case UploaderState::captive: return QStringLiteral("ติด Wi‑Fi โรงแรม");
    case UploaderState::offline: return QStringLiteral("ออฟไลน์");
    case UploaderState::webNotReady: return QStringLiteral("เว็บยังไม่อัปเดต");
    case UploaderState::backoff: return QStringLiteral("เว็บขัดข้อง รอลองใหม่");
    case UploaderState::otherInstance: return QStringLiteral("แอพเปิดซ้อน 2 ตัว");
    case UploaderState::deviceLimit: return QStringLiteral("รหัสใช้ครบจำนวนเครื่อง");
    case UploaderState::deviceRevoked: return QStringLiteral("เครื่องนี้ถูกเพิกถอน");
    case UploaderState::termsRequired: return QStringLiteral("รอยอมรับข้อตกลง");
    case UploaderState::lockFailed: return QStringLiteral("เปิดไฟล์ล็อกของแอพไม่ได้ (สิทธิ์หรือดิสก์)");
    }
    return std::nullopt;
}

QString make(const UploaderSnapshot& snapshot, std::optional<int> pluginSilentMinutes, const std::optional<QString>& ftp)
{
    // With 3 pending, the state offline and 5 silent minutes, the line begins "รอส่ง 3 · ออฟไลน์ ·
    // ปลั๊กอิน Lightroom เงียบ 5 นาที".
    QStringList parts;
    // A negative count reads as all sent, in step with the floor at 0 in body.
    parts << (snapshot.pending < 1 ? QStringLiteral("ส่งครบแล้ว") : QStringLiteral("รอส่ง ") + QString::number(snapshot.pending));
    if (const auto state = stateText(snapshot.state))
        parts << *state;
    // An unknown silence and one below a full minute are both left out.
    if (pluginSilentMinutes && *pluginSilentMinutes >= 1)
        parts << QStringLiteral("ปลั๊กอิน Lightroom เงียบ ") + QString::number(*pluginSilentMinutes) + QStringLiteral(" นาที");
    if (ftp && !ftp->isEmpty())
        parts << *ftp;
    if (const QString error = postedError(snapshot); !error.isEmpty())
        parts << QStringLiteral("ล่าสุด: ") + error;
    return Graphemes::fit(parts.join(QStringLiteral(" · ")), 160);
}

StatusBody body(const UploaderSnapshot& snapshot, bool pluginAlive, const QString& mode, const QString& line,
                const DeviceIdentity& device, const QDateTime& now, const std::optional<UsageDay>& usage)
{
    static const QStringList modes{QStringLiteral("lr"), QStringLiteral("ftp"), QStringLiteral("ftpDirect"),
                                   QStringLiteral("idle")};
    StatusBody b;
    b.pending = std::max(0, snapshot.pending);
    b.failed24h = std::max(0, snapshot.failed24h);
    b.lastError = Graphemes::fit(postedError(snapshot), 120);
    b.pluginAlive = pluginAlive;
    // The time is converted before it is formatted: 09:00 at GMT+7 is posted as 02:00 with a
    // trailing Z.
    b.lastPassAt = snapshot.lastPassAt.value_or(now).toUTC().toString(Qt::ISODate);
    b.mode = modes.contains(mode) ? mode : QStringLiteral("idle");
    // Fitted again here because the line comes from the caller and need not have been built by
    // make.
    b.line = Graphemes::fit(line, 160);
    b.deviceName = Graphemes::fit(device.name, 40);
    b.usage = usage;
    return b;
}

} // namespace StatusLine

/*
 * Translates uploader, studio and version states into Thai words, and the first two also into a
 * health light. The functions are plain switches that share no data, so the word and the light for
 * a state are chosen in separate places and have to be kept in agreement by hand. StudioStatusCard
 * takes its title from headline() and its colour from studioHealth().
 */
#include "ui/window/StudioTexts.h"

namespace StudioTexts {

// The switch has no default, so a compiler with switch warnings on can point out a state without a
// word. The return after it covers values outside the enum.
QString uploader(UploaderState state)
{
    switch (state) {
    case UploaderState::idle: return QStringLiteral("พร้อมส่ง");
    case UploaderState::running: return QStringLiteral("กำลังส่ง");
    case UploaderState::noKey: return QStringLiteral("ยังไม่ได้ใส่รหัส");
    case UploaderState::badKey: return QStringLiteral("รหัสใช้ไม่ได้");
    case UploaderState::paused: return QStringLiteral("สตูดิโอถูกพัก");
    case UploaderState::closing: return QStringLiteral("กำลังปิดใช้งาน");
    case UploaderState::blocked: return QStringLiteral("สตูดิโอถูกบล็อก");
    case UploaderState::suspended: return QStringLiteral("สตูดิโอถูกระงับ");
    case UploaderState::belowMin: return QStringLiteral("ต้องอัปเดตแอพ");
    case UploaderState::quotaBytes: return QStringLiteral("พื้นที่เต็ม");
    case UploaderState::captive: return QStringLiteral("ติด Wi‑Fi โรงแรม");
    case UploaderState::offline: return QStringLiteral("ต่อเน็ตไม่ได้");
    case UploaderState::webNotReady: return QStringLiteral("เว็บยังไม่อัปเดต");
    case UploaderState::backoff: return QStringLiteral("รอลองใหม่");
    case UploaderState::otherInstance: return QStringLiteral("แอพเปิดซ้อน 2 ตัว");
    case UploaderState::deviceLimit: return QStringLiteral("ครบจำนวนเครื่อง");
    case UploaderState::deviceRevoked: return QStringLiteral("เครื่องถูกเพิกถอน");
    case UploaderState::termsRequired: return QStringLiteral("รอยอมรับข้อตกลง");
    case UploaderState::lockFailed: return QStringLiteral("เปิดไฟล์ล็อกไม่ได้");
    }
    return {};
}

Health::State uploaderHealth(UploaderState state)
{
    switch (state) {
    case UploaderState::idle:
    case UploaderState::running: return Health::State::ok;
    case UploaderState::noKey: return Health::State::unknown;
    case UploaderState::closing:
    case UploaderState::offline:
    case UploaderState::webNotReady:
    case UploaderState::backoff: return Health::State::warn;
    // Catches every state not named above, such as quotaBytes or deviceLimit. A newly added state
    // therefore shows as bad until it gets a case of its own.
    default: return Health::State::bad;
    }
}

QString headline(StudioStatus status)
{
    switch (status) {
    case StudioStatus::active: return QStringLiteral("พร้อมส่งรูป");
    case StudioStatus::closing: return QStringLiteral("กำลังปิดใช้งาน — สร้างงานใหม่ไม่ได้");
    case StudioStatus::unknown: return QStringLiteral("กำลังตรวจสถานะ…");
    // Joins the status word with a request to contact the administrator.
    default: return StudioStatuses::shown(status) + QStringLiteral(" — ติดต่อแอดมิน");
    }
}

Health::State studioHealth(StudioStatus status)
{
    switch (status) {
    case StudioStatus::active: return Health::State::ok;
    case StudioStatus::closing:
    case StudioStatus::unknown: return Health::State::warn;
    // The statuses that land here are the same ones headline() sends to the administrator, so text
    // and light agree.
    default: return Health::State::bad;
    }
}

QString version(VersionState state)
{
    switch (state) {
    case VersionState::latest: return QStringLiteral("ล่าสุด");
    case VersionState::older: return QStringLiteral("มีเวอร์ชันใหม่");
    case VersionState::belowMin: return QStringLiteral("ต้องอัปเดต");
    // A dash keeps the place filled when the state is not known.
    case VersionState::unknown: return QStringLiteral("—");
    }
    return {};
}

} // namespace StudioTexts

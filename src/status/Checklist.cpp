/*
 * Turns the engine's, the receiver's and the studio's current values into a list of titled items,
 * each with a detail text and a flag that says whether it is fine. make() chooses the items from
 * the receiver's switch, its route and whether a plug-in is carried, and the helpers before it
 * build one item each. The text on the studio key comes from codeLine(), where the uploader's
 * state outranks the studio record. Nothing is kept between calls, so a changed input shows at the
 * next make().
 */
#include "status/Checklist.h"

#include "cameras/FTPPageInputs.h"
#include "status/StatusSummary.h"

namespace Checklist {

namespace {

using Item = OverviewSnapshot::CheckItem;

// Shared by both halves of codeLine(), so a blocked device reads the same whether the uploader's
// state or the studio record reports it.
const QString kDeviceLimit = QStringLiteral("รหัสนี้ใช้ครบจำนวนเครื่องแล้ว — ให้แอดมินเพิกถอนเครื่องเก่าก่อน");
const QString kDeviceRevoked = QStringLiteral("เครื่องนี้ถูกเพิกถอนสิทธิ์ — ติดต่อแอดมิน");
const QString kTerms = QStringLiteral("ยังไม่ได้ยอมรับข้อตกลงฉบับใหม่ — อ่านแล้วกดยอมรับ");
// Serves as the detail of a fine programItem() and as the title of leftItem(), so its wording has
// to fit both places.
const QString kNoneLeft = QStringLiteral("ไม่มีรูปค้างในโฟลเดอร์รับรูป");

Item cameraItem(const FTPServerView& ftp, const QDateTime& now)
{
    Item item;
    item.id = QStringLiteral("cam");
    item.title = QStringLiteral("กล้องต่อ Wi‑Fi ถึงเครื่องนี้");
    const FTPStats& s = ftp.stats;
    // An absent time is not recent. The limit is 600 * 1000 ms and exclusive: 599,999 ms ago
    // passes, exactly ten minutes does not. A time later than now gives a negative distance and
    // passes too.
    const auto recent = [&now](const std::optional<QDateTime>& d) {
        return d && d->msecsTo(now) < recentCameraSecs * 1000;
    };
    if (s.connectedFrom) {
        item.detail = QStringLiteral("กล้อง ") + *s.connectedFrom;
        item.ok = true;
    } else if (recent(s.lastConnectedAt) || recent(s.lastReceived)) {
        // The ten minutes are written into this text, so it must change together with
        // recentCameraSecs.
        item.detail = QStringLiteral("กล้อง เพิ่งต่อมาไม่เกิน 10 นาที");
        item.ok = true;
    } else {
        item.detail = QStringLiteral("เปิด Wi‑Fi ที่กล้อง แล้วดู IP ในหน้า โหมด FTP");
    }
    return item;
}

Item lightroomItem(const EngineView& e, const QList<AlertKind>& alerts, const std::optional<OverviewRuntime>& runtime)
{
    Item item;
    item.id = QStringLiteral("lr");
    item.title = QStringLiteral("Lightroom พร้อม");
    // As long as the runtime or its onboarding record is absent, the plug-in counts as installed,
    // so the item does not ask for an installation nobody has checked.
    const bool installed = !runtime || !runtime->onboarding || runtime->onboarding->pluginInstalled;
    const bool outdated = runtime && runtime->studio
        && (runtime->studio->pluginState == VersionState::older || runtime->studio->pluginState == VersionState::belowMin);
    const bool trouble = e.health.plugin != Health::State::ok || alerts.contains(AlertKind::plugin)
        || alerts.contains(AlertKind::pluginSilent);
    // The first match wins, in the order the user must act: install, then update, then start. An
    // outdated plug-in that is also silent shows only the update text.
    if (!installed)
        item.detail = QStringLiteral("ติดตั้งปลั๊กอินในหน้า ตั้งค่า → ปลั๊กอิน Lightroom");
    else if (outdated)
        item.detail = QStringLiteral("ปลั๊กอินมีเวอร์ชันใหม่ — อัปเดตแอพ แล้วแอพติดตั้งให้เอง");
    else if (trouble)
        item.detail = QStringLiteral("เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel");
    else {
        item.detail = QStringLiteral("ปลั๊กอินติดตั้งแล้ว · กำลังเฝ้าโฟลเดอร์");
        item.ok = true;
    }
    return item;
}

Item programItem(const FTPServerView& ftp)
{
    // Three cases: no value means not counted yet, 0 means empty, and a positive number is the
    // photos still waiting.
    const std::optional<qint64> waiting = ftp.inInbox();
    QString detail = StatusSummary::inboxUncounted().title;
    if (waiting)
        detail = *waiting > 0 ? QStringLiteral("รอ export %1 รูป · ดูหน้า โหมด FTP").arg(*waiting) : kNoneLeft;
    // Comparing an optional with 0 is false when it has no value, so an uncounted inbox is not
    // reported as fine.
    return {QStringLiteral("lr"), QStringLiteral("โปรแกรมแต่งรูปหยิบรูปครบ"), detail, waiting == 0};
}

// Photos an earlier inbox route left in the inbox, which the direct route
// never sends: an item while some are there, or may be (not counted yet).
std::optional<Item> leftItem(const FTPServerView& ftp)
{
    const std::optional<qint64> left = ftp.inInbox();
    // Only a counted zero drops the item; an uncounted inbox goes on and gets the uncounted text.
    if (left == 0)
        return std::nullopt;
    return Item{QStringLiteral("inbox"), kNoneLeft,
                left ? QStringLiteral("รูปค้าง %1 รูปใน %2 · ดูหน้า โหมด FTP").arg(QString::number(*left), StatusSummary::inboxName(ftp))
                     : StatusSummary::inboxUncounted().title,
                false};
}

} // namespace

QList<Item> make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                 const std::optional<OverviewRuntime>& runtime, const QDateTime& now, bool pluginCarried)
{
    QList<Item> items;
    const bool on = ftp && ftp->enabled;
    if (on)
        items.append(cameraItem(*ftp, now));
    // Lightroom is a step unless the FTP route is the direct one; without a
    // plug-in that can be at work, only when the FTP route goes through it.
    if (on && ftp->route == FTPRoute::lightroom && !pluginCarried)
        items.append(programItem(*ftp));
    else if (!(on && ftp->route == FTPRoute::direct) && (e.health.pluginPossible || on))
        items.append(lightroomItem(e, alerts, runtime));
    // The receiver's switch is not asked here: photos left in the inbox are listed even while the
    // receiver is off.
    if (ftp && ftp->route == FTPRoute::direct && !pluginCarried) {
        if (const std::optional<Item> left = leftItem(*ftp))
            items.append(*left);
    }
    items.append(e.running ? Item{QStringLiteral("auto"), QStringLiteral("ส่งอัตโนมัติเปิดอยู่"),
                                  QStringLiteral("รูปใหม่ส่งขึ้นเว็บเอง"), true}
                           : Item{QStringLiteral("auto"), QStringLiteral("ส่งอัตโนมัติเปิดอยู่"),
                                  QStringLiteral("เปิดสวิตช์ ส่งอัตโนมัติ ด้านบน หรือในหน้า การส่งรูป"), false});
    // Without a runtime there is nothing to check the key against, so the line reads as if no key
    // were entered.
    const auto [detail, ok] = runtime ? codeLine(runtime->studio, runtime->state)
                                      : codeLine(std::nullopt, UploaderState::noKey);
    items.append({QStringLiteral("code"), QStringLiteral("รหัสพร้อม"), detail, ok});
    return items;
}

// Checks run from the most specific obstacle to the general status, and the first hit returns. A
// state named in the switch decides alone, even if the studio record says active.
std::pair<QString, bool> codeLine(const std::optional<StudioInfo>& studio, UploaderState state)
{
    switch (state) {
    case UploaderState::noKey: return {QStringLiteral("ยังไม่ได้ใส่รหัสเชิญจากแอดมิน"), false};
    case UploaderState::badKey: return {QStringLiteral("รหัสใช้ไม่ได้ — ขอรหัสใหม่จากแอดมิน"), false};
    case UploaderState::belowMin: return {QStringLiteral("ต้องอัปเดตแอพก่อนส่งรูป"), false};
    case UploaderState::webNotReady: return {QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมิน"), false};
    case UploaderState::deviceLimit: return {kDeviceLimit, false};
    case UploaderState::deviceRevoked: return {kDeviceRevoked, false};
    case UploaderState::termsRequired: return {kTerms, false};
    // The remaining states say nothing against the key, so the studio record decides.
    default: break;
    }
    if (!studio)
        return {QStringLiteral("กำลังตรวจรหัส…"), false};
    // A blocked device whose reason is anything but "revoked" gets the device-limit text.
    if (studio->device && studio->device->blocked())
        return {studio->device->reason == QStringLiteral("revoked") ? kDeviceRevoked : kDeviceLimit, false};
    if (studio->termsBlocked())
        return {kTerms, false};
    if (studio->status == StudioStatus::active)
        return {QStringLiteral("สตูดิโอ ") + studio->name + QStringLiteral(" · ใช้งาน"), true};
    // A closing studio still counts as fine; the text only warns that no new jobs can be made.
    if (studio->status == StudioStatus::closing)
        return {QStringLiteral("สตูดิโอ ") + studio->name + QStringLiteral(" · กำลังปิดใช้งาน (สร้างงานใหม่ไม่ได้)"), true};
    return {QStringLiteral("สตูดิโอ") + StudioStatuses::shown(studio->status) + QStringLiteral(" — ติดต่อแอดมิน"), false};
}

} // namespace Checklist

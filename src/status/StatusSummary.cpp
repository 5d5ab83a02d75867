/*
 * Reduces the engine's state, the active alarms and the FTP receiver's view to one line with a
 * light, a title and a fix. make() is a chain of early returns, so the order of its tests is the
 * priority: a condition is reported only when none above it held. Moving a test therefore changes
 * which problem the user sees first. Nothing is kept between calls; colour and symbol are worked
 * out from the finished value.
 */
#include "status/StatusSummary.h"

#include "cameras/FTPPageInputs.h"
#include "cameras/StandInWords.h"
#include "core/SyncEngine.h"
#include "status/AlertCenter.h"

#include <QFileInfo>

namespace {

// make() compares this with Health::pluginText, so it must stay equal, character for character, to
// the text stored there for a missing log; otherwise the line falls through to the "not watching"
// texts.
const QString kPluginLogMissing = QStringLiteral("ไม่พบ log ปลั๊กอิน");

// A receiver that is absent or switched off does not count as the direct route, so plug-in
// problems still matter then.
bool directRoute(const FTPServerView* ftp)
{
    return ftp && ftp->enabled && ftp->route == FTPRoute::direct;
}

// While a stand-in password serves, cameras cannot log in until the keyring
// is back, whether it is locked, cannot be reached or does not answer; the
// FTP page says more.
StatusSummary standInLine(StandInReason reason)
{
    const StandInWords& words = StandInWords::of(reason);
    StatusSummary s{LightLevel::warn, words.title, words.fix};
    s.page = Tab::ftp;
    return s;
}

} // namespace

Tint StatusSummary::color() const
{
    // Calm wins over the level: the line for an uncounted inbox carries LightLevel::ok and would
    // otherwise show green with a checkmark.
    if (calm)
        return Tint::gray;
    switch (level) {
    case LightLevel::ok: return Tint::green;
    case LightLevel::warn: return Tint::orange;
    case LightLevel::bad: return Tint::red;
    }
    return Tint::gray;
}

QString StatusSummary::symbol() const
{
    if (calm)
        return QStringLiteral("wifi.slash");
    switch (level) {
    case LightLevel::ok: return QStringLiteral("checkmark");
    case LightLevel::warn: return QStringLiteral("exclamationmark.triangle.fill");
    case LightLevel::bad: return QStringLiteral("xmark");
    }
    return {};
}

QString StatusSummary::inboxName(const FTPServerView& ftp)
{
    // fileName() is the part after the last slash: "/photos/inbox" gives "inbox", while
    // "/photos/inbox/" or an unset path gives nothing and the general words for the folder are
    // used.
    const QString folder = QFileInfo(ftp.inboxDir).fileName();
    return folder.isEmpty() ? QStringLiteral("โฟลเดอร์รับรูป") : folder;
}

StatusSummary StatusSummary::inboxUncounted()
{
    StatusSummary s{LightLevel::ok, QStringLiteral("กำลังตรวจโฟลเดอร์รับรูป…"), QString()};
    s.calm = true;
    return s;
}

StatusSummary StatusSummary::inboxWaiting(const FTPServerView& ftp)
{
    // The route picks both the wording and the advice. make() calls this only with a count above
    // zero; a caller with an unknown count would get a line that says 0.
    const bool stuck = ftp.route == FTPRoute::direct;
    StatusSummary s{LightLevel::warn,
                    QStringLiteral("รูปจากกล้อง ") + QString::number(ftp.inInbox().value_or(0))
                        + (stuck ? QStringLiteral(" รูปค้างอยู่ใน ") : QStringLiteral(" รูปรออยู่ใน ")) + inboxName(ftp),
                    stuck ? QStringLiteral("ทางส่งขึ้นคลาวด์เลยไม่ส่งรูปเหล่านี้ · export ลงโฟลเดอร์งานด้วยโปรแกรมแต่งรูปของคุณ")
                          : QStringLiteral("ยังไม่ขึ้นแกลเลอรี · รอโปรแกรมแต่งรูปของคุณ export ลงโฟลเดอร์งาน")};
    s.page = Tab::ftp;
    return s;
}

StatusSummary StatusSummary::make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                                  const QMap<AlertKind, AlertText>& text, bool pluginCarried)
{
    // Lightroom's plug-in is not part of the route, or none can be at work.
    const bool withoutPlugin = directRoute(ftp) || !e.health.pluginPossible;
    QList<AlertKind> kinds = alerts;
    // Removed before the test for an empty list, so that a lone plug-in alarm cannot turn the line
    // red on a route without the plug-in, nor be counted in the "more" text.
    if (withoutPlugin)
        kinds.removeIf([](AlertKind k) { return k == AlertKind::plugin || k == AlertKind::pluginSilent; });
    if (!kinds.isEmpty()) {
        // The first alarm in the list gives the line, and the caller's text for it goes before the
        // built-in one. The others appear only through the count handed to moreText().
        const AlertText t = text.value(kinds.first(), AlertKinds::text(kinds.first(), pluginCarried));
        return {LightLevel::bad, t.title, t.fix + AlertCenter::moreText(kinds.size()), true};
    }
    // Stands before the test for automatic sending, so a port that cannot be opened is reported
    // even while sending is off.
    if (ftp && ftp->enabled && ftp->portState == FTPPortState::busy)
        return {LightLevel::warn, QStringLiteral("ตู้รับไฟล์ FTP เปิดพอร์ตไม่ได้"), ftp->portError};
    if (!e.running)
        return {LightLevel::warn, QStringLiteral("ส่งอัตโนมัติปิดอยู่"),
                QStringLiteral("รูปใหม่จะรอในเครื่อง · เปิดสวิตช์ ส่งอัตโนมัติ เพื่อส่งขึ้นคลาวด์")};
    const Health& h = e.health;
    if (h.folder == Health::State::bad)
        return {LightLevel::bad, QStringLiteral("ไม่พบโฟลเดอร์ต้นทาง"),
                QStringLiteral("เสียบดิสก์ หรือเลือกโฟลเดอร์ใหม่ในหน้า การส่งรูป")};
    if (e.pluginMismatch && !withoutPlugin)
        return {LightLevel::warn, QStringLiteral("ปลั๊กอินส่งรูปไปคนละโฟลเดอร์"),
                QStringLiteral("รูปจะไม่ขึ้นคลาวด์ · กด ใช้โฟลเดอร์เดียวกับปลั๊กอิน")};
    if (h.net == Health::State::bad || h.cloud == Health::State::bad)
        return {LightLevel::warn, QStringLiteral("เชื่อมต่อคลาวด์ไม่ได้ชั่วคราว"),
                QStringLiteral("กำลังลองใหม่ · รูปจะรอในเครื่องจนกว่าจะต่อได้")};
    if (!e.lastError.isEmpty())
        return {LightLevel::warn, QStringLiteral("ส่งรอบล่าสุดไม่สำเร็จ"),
                QStringLiteral("กำลังลองใหม่อัตโนมัติ · ดูรายละเอียดในหน้า การส่งรูป")};
    // An unknown amount of free space raises nothing, and neither does exactly diskLowBytes; one
    // byte less does.
    if (h.diskFree && *h.diskFree < SyncEngine::diskLowBytes)
        return {LightLevel::warn, AlertKinds::title(AlertKind::disk), AlertKinds::fix(AlertKind::disk, pluginCarried)};
    if (ftp && ftp->passwordStandIn)
        return standInLine(ftp->passwordStandInReason);
    if (ftp && !ftp->passwordStoreError.isEmpty())
        return {LightLevel::warn, QStringLiteral("รหัสผ่าน FTP ไม่ได้อยู่ในที่เก็บรหัสผ่านของระบบ"),
                ftp->passwordStoreError};
    // An unknown count gives the neutral line, a positive one the waiting line, and zero falls
    // through to the tests below. The receiver need not be enabled, so photos left in the inbox
    // are still reported after it is switched off.
    if (!pluginCarried && ftp) {
        const std::optional<qint64> inbox = ftp->inInbox();
        if (!inbox)
            return inboxUncounted();
        if (*inbox > 0)
            return inboxWaiting(*ftp);
    }
    if (h.plugin == Health::State::ok || withoutPlugin)
        return {LightLevel::ok, QStringLiteral("พร้อมใช้งาน"), QString()};
    if (h.pluginText == kPluginLogMissing)
        return {LightLevel::warn, QStringLiteral("ไม่พบ log ปลั๊กอิน Lightroom"),
                QStringLiteral("เปิดปลั๊กอินใน Lightroom 1 ครั้ง หรือติดตั้งปลั๊กอินใหม่ในหน้า ตั้งค่า")};
    return {LightLevel::warn,
            h.pluginWatching == false ? QStringLiteral("Lightroom หยุดเฝ้าโฟลเดอร์")
                                      : QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์"),
            AlertKinds::fix(AlertKind::plugin)};
}

/*
 * Turns the studio's answer, the local probes and an optional test upload into ordered rows and
 * two readiness flags. run collects these into Facts: the answer first, then the probes on a
 * worker thread, then the upload, which depends on the answer. judge works from Facts and
 * PreflightDeps and calls none of the probes, so facts filled in by hand can be judged without a
 * machine or a web behind them. The flags are worked out beside the rows, not from their levels,
 * and both lean on helpers such as logAge and exportWatched, so a change in one of these moves a
 * row and a flag together.
 */
#include "tools/Preflight.h"

#include "core/Fmt.h"
#include "core/FolderKeys.h"
#include "core/SyncEngine.h"
#include "web/PDPA.h"
#include "web/WebAPI.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace Preflight {

namespace {

using ID = PreflightItem::ID;
using Level = PreflightLevel;

const QString updateApp = QStringLiteral("โหลดเวอร์ชันใหม่ แล้วติดตั้งแทนตัวเดิม");
const QString startPlugin = QStringLiteral("เปิด Lightroom → File → Plug-in Extras → Vorbel Auto Export — เปิดหน้าควบคุม แล้วกด ▶ เริ่ม");
const QString reviewTerms = QStringLiteral("กด อ่านข้อตกลง ที่แถบด้านบนของหน้า ภาพรวม แล้วกดยอมรับ");
const QString makeFolders = QStringLiteral("กด ติดตั้งปลั๊กอินใหม่ ในหน้า ตั้งค่า (แอพสร้างโฟลเดอร์ให้)");
// A build without the plug-in: the settings button only makes the folders.
const QString makeFoldersOnly = QStringLiteral("กด สร้างโฟลเดอร์รูป ในหน้า ตั้งค่า");
const QString freeSpace = QStringLiteral("ลบไฟล์เก่า/ย้ายงานเก่าออก ให้เหลืออย่างน้อย 10 GB");
// Opens the detail of each row that testItem writes itself; the row of an upload that ran is taken
// over whole and does not carry it.
const QString notTested = QStringLiteral("ไม่ได้ทดสอบ — ");

// Null for a failed call and also for a good answer of another kind, such as an owner's key, so
// the callers treat both as having no studio. The pointer leads into `me`, which must outlive it.
const StudioInfo* studioOf(const ApiResult<MeResult>& me)
{
    return me.ok() ? std::get_if<StudioInfo>(&me.value()) : nullptr;
}

// The plug-in's log as the check judges it: how long ago it last wrote and
// whether it is alive. A stamp in the future (the log has no time zone, or a
// clock was set back) tells nothing and counts as never seen.
struct LogAge {
    // Empty when there is no usable stamp, and `alive` is then false as well.
    std::optional<double> seconds;
    bool alive = false;
};

// Alive takes a last line at most 45 s old and a log that does not say the watching stopped. An
// unknown watching state passes, because an empty optional differs from false. Checked at
// 12:00:30, a line of 12:00:00 gives 30 s and alive, one of 11:59:00 gives 90 s and not alive, and
// one of 12:00:31 gives no age at all.
LogAge logAge(const PluginLog& log, const QDateTime& at)
{
    if (!log.last)
        return {};
    // Milliseconds keep the fraction, so 45.2 s is over the limit and is not cut to 45.
    const double age = log.last->msecsTo(at) / 1000.0;
    if (age < 0)
        return {};
    return {age, age <= 45 && log.watching != false};
}

// Accepts a folder inside a watched root as well as the root itself, which outWatched does not. A
// log that names no export folder counts as not watched, so the Lightroom light cannot pass on it.
bool exportWatched(const PluginLog& log, const QStringList& roots)
{
    if (!log.out)
        return false;
    const QString out = FolderKeys::pathKey(*log.out);
    return std::any_of(roots.begin(), roots.end(), [&](const QString& r) {
        const QString root = FolderKeys::pathKey(r);
        return out == root || FolderKeys::isInside(out, root);
    });
}

// The verdict on the version comes with the studio's answer. Without that answer, or with an
// unknown state, the row shows the bare version at info level, which firstFailed does not take for
// a failure.
PreflightItem appItem(const StudioInfo* studio, const QString& version)
{
    PreflightItem item{ID::app, QStringLiteral("เวอร์ชันแอพ"), version, Level::info, {}};
    if (!studio)
        return item;
    switch (studio->appState) {
    case VersionState::latest:
        item.level = Level::ok;
        item.detail += QStringLiteral(" · ล่าสุดแล้ว");
        break;
    case VersionState::older:
        item.level = Level::warn;
        item.detail += QStringLiteral(" · มีเวอร์ชันใหม่ ") + studio->versions.latestApp;
        item.fix = updateApp;
        break;
    case VersionState::belowMin:
        item.level = Level::bad;
        item.detail += QStringLiteral(" · ต้องอัปเดตก่อนส่งรูป");
        item.fix = updateApp;
        break;
    case VersionState::unknown:
        break;
    }
    return item;
}

// The row starts as bad and only an active or closing studio changes that, so a failed call, an
// owner's key or an old web fails the check by simply returning early.
PreflightItem codeItem(const ApiResult<MeResult>& me)
{
    PreflightItem item{ID::code, QStringLiteral("รหัสเชิญ"), {}, Level::bad, {}};
    if (!me.ok()) {
        const ApiError& e = me.error();
        item.detail = e.thai();
        switch (e.code) {
        case ApiCode::unauthorized: item.fix = QStringLiteral("ขอรหัสใหม่จากแอดมิน แล้วใส่ในหน้า ตั้งค่า → สตูดิโอ"); break;
        case ApiCode::captive: item.fix = QStringLiteral("เปิดเบราว์เซอร์ ล็อกอิน Wi‑Fi ให้เรียบร้อย แล้วกด ตรวจอีกครั้ง"); break;
        case ApiCode::offline:
        case ApiCode::timeout: item.fix = QStringLiteral("ตรวจ Wi‑Fi / เน็ต แล้วกด ตรวจอีกครั้ง"); break;
        // Codes without advice of their own, a newly added one included, end up here.
        default: item.fix = QStringLiteral("ลองใหม่อีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน"); break;
        }
        return item;
    }
    if (std::holds_alternative<OwnerInfo>(me.value())) {
        item.detail = QStringLiteral("รหัสนี้เป็นรหัสแอดมิน");
        item.fix = QStringLiteral("ใส่รหัสเชิญของสตูดิโอในหน้า ตั้งค่า → สตูดิโอ");
        return item;
    }
    if (std::holds_alternative<OldWeb>(me.value())) {
        item.detail = QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมิน");
        item.fix = QStringLiteral("แอพจะเริ่มส่งเองเมื่อเว็บพร้อม");
        return item;
    }
    // std::get throws when the variant holds another type, so the owner and old-web answers must
    // have returned by now. A new alternative in MeResult needs its own branch above this line.
    const StudioInfo& s = std::get<StudioInfo>(me.value());
    item.detail = QStringLiteral("สตูดิโอ: ") + s.name + QStringLiteral(" · ") + s.statusThai();
    switch (s.status) {
    case StudioStatus::active: item.level = Level::ok; break;
    case StudioStatus::paused: item.fix = QStringLiteral("สตูดิโอถูกพักใช้งาน — ติดต่อแอดมิน"); break;
    // Closing is a warning and not a failure, in step with usable(), which still lets such a
    // studio send.
    case StudioStatus::closing:
        item.level = Level::warn;
        item.fix = QStringLiteral("สตูดิโอกำลังปิดใช้งาน — งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR · ติดต่อแอดมิน");
        break;
    case StudioStatus::blocked: item.fix = QStringLiteral("สตูดิโอถูกบล็อก — ติดต่อแอดมิน"); break;
    case StudioStatus::suspended: item.fix = QStringLiteral("สตูดิโอถูกระงับใช้งาน — ติดต่อแอดมิน"); break;
    case StudioStatus::removed:
    case StudioStatus::unknown: item.fix = QStringLiteral("ติดต่อแอดมิน"); break;
    }
    return item;
}

// Required terms split on whether this build knows the edition the web asks for. If both name the
// same edition, the user can accept it in the app and the row only warns. If they differ,
// accepting is no way out, so the row is bad and asks for a newer app.
PreflightItem pdpaItem(const StudioInfo* studio)
{
    PreflightItem item{ID::pdpa, QStringLiteral("ข้อตกลงการใช้งาน"), {}, Level::ok, {}};
    if (!studio) {
        item.level = Level::info;
        item.detail = QStringLiteral("ตรวจไม่ได้ (ยังอ่านข้อมูลสตูดิโอไม่ได้)");
    } else if (studio->pdpaRequired && studio->pdpaCurrent == PDPA::appVersion()) {
        item.level = Level::warn;
        item.detail = QStringLiteral("ข้อตกลงมีฉบับใหม่ — อ่านและกดยอมรับ");
        item.fix = reviewTerms;
    } else if (studio->pdpaRequired) {
        item.level = Level::bad;
        item.detail = QStringLiteral("ข้อตกลงฉบับใหม่ต้องใช้แอพเวอร์ชันใหม่");
        item.fix = QStringLiteral("โหลดแอพเวอร์ชันใหม่ แล้วติดตั้งแทนตัวเดิม");
    } else {
        // Terms that are not required are reported as accepted; the edition is added only when the
        // studio's answer has one.
        item.detail = QStringLiteral("ยอมรับแล้ว");
        if (studio->pdpaVersion)
            item.detail += QStringLiteral(" (ฉบับ ") + *studio->pdpaVersion + QStringLiteral(")");
    }
    return item;
}

// The installed version is looked at first, so a plug-in that is present is reported on the FTP
// direct route too. A missing one fails the row only when photos depend on Lightroom. Without a
// studio answer an installed plug-in stays ok, since nothing says it is older.
PreflightItem pluginItem(const PreflightDeps& deps, const Facts& f, const StudioInfo* studio)
{
    PreflightItem item{ID::plugin, QStringLiteral("ปลั๊กอิน Lightroom"), {}, Level::ok, {}};
    if (f.pluginVersion) {
        item.detail = QStringLiteral("ติดตั้งแล้ว · เวอร์ชัน ") + *f.pluginVersion;
        if (studio && studio->pluginState == VersionState::older) {
            item.level = Level::warn;
            item.detail += QStringLiteral(" · มีเวอร์ชันใหม่");
            item.fix = QStringLiteral("อัปเดตแอพ แล้วแอพจะติดตั้งปลั๊กอินให้เอง");
        }
    } else if (deps.ftpDirect) {
        item.level = Level::info;
        item.detail = QStringLiteral("ยังไม่ได้ติดตั้ง (ใช้ FTP ส่งเลย ไม่ใช้ Lightroom)");
    } else {
        item.level = Level::bad;
        item.detail = QStringLiteral("ยังไม่ได้ติดตั้ง");
        item.fix = QStringLiteral("กด ติดตั้งปลั๊กอินใหม่ ในหน้า ตั้งค่า แล้วปิด-เปิด Lightroom 1 ครั้ง");
    }
    return item;
}

PreflightItem pluginLogItem(const PreflightDeps& deps, const Facts& f)
{
    PreflightItem item{ID::pluginLog, QStringLiteral("Lightroom กำลังเฝ้าโฟลเดอร์"), {}, Level::bad, {}};
    // Must come before the log is judged: on the direct route a silent or absent Lightroom is
    // normal and would otherwise show as bad.
    if (deps.ftpDirect) {
        item.level = Level::info;
        item.detail = QStringLiteral("ไม่ใช้ Lightroom (FTP ส่งเลย)");
        return item;
    }
    const LogAge age = logAge(f.log, f.at);
    if (age.alive) {
        // logAge sets `alive` only together with `seconds`, so there is a value to read here. The
        // cast cuts the fraction: 12.9 s shows as 12.
        item.detail = QStringLiteral("กำลังเฝ้า · ล่าสุด ") + QString::number(qint64(*age.seconds)) + QStringLiteral(" วิที่แล้ว");
        // A plug-in that is alive but exports elsewhere gets a warning, yet judge holds
        // lightroomReady back for the same reason, because photos would land outside the watched
        // folders.
        if (exportWatched(f.log, deps.watchedRoots)) {
            item.level = Level::ok;
        } else {
            item.level = Level::warn;
            item.detail += QStringLiteral(" · โฟลเดอร์ปลายทาง: ") + f.log.out.value_or(QStringLiteral("ไม่ทราบ"));
            item.fix = QStringLiteral("ตั้งโฟลเดอร์ปลายทางในหน้าควบคุม Vorbel เป็น ") + Fmt::tilde(deps.paths.vorbelOut(), deps.paths.home);
        }
        return item;
    }
    item.fix = startPlugin;
    // The order picks the reason shown. No usable stamp wins even if the log says the watching
    // stopped. With a stamp, a stop is named however fresh the last line is. What is left is
    // silence, given in whole minutes, so 150 s shows as 2.
    if (!age.seconds)
        item.detail = QStringLiteral("ยังไม่เคยเห็น Lightroom ทำงาน");
    else if (f.log.watching == false)
        item.detail = QStringLiteral("หยุดเฝ้าแล้ว");
    else
        item.detail = QStringLiteral("เงียบ ") + QString::number(qint64(*age.seconds / 60)) + QStringLiteral(" นาที");
    return item;
}

// The first matching branch names the obstacle, so a blocked device hides pending terms, and both
// hide an upload result. `passed` is cleared on entry and can become true in two places: an upload
// that passed, or a closing studio that is not held back otherwise. judge needs it for codeReady.
PreflightItem testItem(const Facts& f, const StudioInfo* studio, bool& passed)
{
    passed = false;
    PreflightItem item{ID::testUpload, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"), {}, Level::warn, {}};
    if (studio && studio->device && studio->device->blocked()) {
        item.level = Level::bad;
        item.detail = notTested + QStringLiteral("เครื่องนี้ยังส่งรูปไม่ได้ (ดูแถว เครื่องนี้)");
        item.fix = QStringLiteral("ให้แอดมินเพิกถอนเครื่องเก่า หรือคืนสิทธิ์ให้เครื่องนี้ แล้วกด ตรวจอีกครั้ง");
    } else if (studio && studio->termsBlocked()) {
        item.level = Level::bad;
        item.detail = notTested + QStringLiteral("ต้องยอมรับข้อตกลงฉบับใหม่ก่อน");
        item.fix = reviewTerms;
    } else if (studio && studio->status == StudioStatus::active && studio->appState != VersionState::belowMin && f.test) {
        passed = f.test->passed;
        // The upload brings its own finished row, which replaces the title and level prepared
        // above.
        return f.test->item;
    } else if (studio && studio->status == StudioStatus::closing && studio->appState != VersionState::belowMin) {
        item.detail = notTested + QStringLiteral("สตูดิโอกำลังปิด: งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR");
        item.fix = QStringLiteral("ติดต่อแอดมิน ถ้าต้องถ่ายงานใหม่");
        // No upload runs for a closing studio, as testRuns asks for an active one. Old jobs can
        // still be sent, so the code light may turn on although this row stays a warning.
        passed = true;
    } else if (!studio) {
        item.level = Level::bad;
        item.detail = notTested + QStringLiteral("รหัสยังใช้ไม่ได้");
    } else if (studio->status != StudioStatus::active) {
        item.detail = notTested + QStringLiteral("สตูดิโอ") + studio->statusThai();
    } else {
        item.detail = notTested + QStringLiteral("ต้องอัปเดตแอพก่อน");
    }
    return item;
}

// onAC has three states. An empty optional equals neither true nor false, so an unknown supply
// keeps the info level set here.
PreflightItem powerItem(const Facts& f)
{
    PreflightItem item{ID::power, QStringLiteral("สายชาร์จ"), QStringLiteral("ตรวจไม่ได้"), Level::info, {}};
    if (f.onAC == true) {
        item.level = Level::ok;
        item.detail = QStringLiteral("เสียบไฟอยู่");
    } else if (f.onAC == false) {
        item.level = Level::warn;
        item.detail = QStringLiteral("ใช้แบตอยู่");
        item.fix = QStringLiteral("เสียบสายชาร์จตลอดงาน — แบตหมด/เครื่องหลับ = รูปไม่ขึ้น");
    }
    return item;
}

// A standing reminder that measures nothing. judge adds it only for a machine with a battery, and
// at info level it never counts as failed.
PreflightItem lidItem()
{
    return {ID::lid, QStringLiteral("ฝาโน้ตบุ๊ก"),
            QStringLiteral("ห้ามปิดฝาโน้ตบุ๊กระหว่างงาน — ปิดฝาแล้วเครื่องหลับเสมอ (แอพกันเครื่องหลับให้เฉพาะตอนเปิดฝา)"), Level::info,
            QStringLiteral("ตั้งค่าระบบ → พลังงาน (Power) → ปิด พักเครื่องอัตโนมัติ (Automatic Suspend) ตอนเสียบสายชาร์จ")};
}

// Switched off is only a warning and touches neither readiness flag. When the state is unknown,
// judge leaves the row out.
PreflightItem loginItem(bool on)
{
    if (on)
        return {ID::login, QStringLiteral("เปิดแอพเองตอนเปิดเครื่อง"), QStringLiteral("เปิดอยู่"), Level::ok, {}};
    return {ID::login, QStringLiteral("เปิดแอพเองตอนเปิดเครื่อง"),
            QStringLiteral("ปิดอยู่ — เครื่องรีสตาร์ทเอง (อัปเดตระบบ) แล้วแอพจะไม่ทำงานในวันงาน"), Level::warn,
            QStringLiteral("เปิดสวิตช์ เปิดแอพเองเมื่อเปิดเครื่อง ในหน้า ตั้งค่า")};
}

// The low mark is compared in bytes and goes first, so space under it is bad and not merely under
// 10 GB. The GB here are units of 1024³ bytes: 12884901888 bytes shows as 12.0. The text is
// rounded but the test is not, so 9.97 shows as 10.0 and is still below ten.
PreflightItem diskItem(const Facts& f)
{
    PreflightItem item{ID::disk, QStringLiteral("พื้นที่ว่างในเครื่อง"), QStringLiteral("ตรวจไม่ได้"), Level::info, {}};
    if (!f.freeBytes)
        return item;
    const double gb = double(*f.freeBytes) / 1073741824.0;
    item.detail = QString::asprintf("ว่าง %.1f GB", gb);
    if (*f.freeBytes < SyncEngine::diskLowBytes) {
        item.level = Level::bad;
        item.fix = freeSpace;
    } else if (gb < 10.0) {
        item.level = Level::warn;
        item.fix = freeSpace;
    } else {
        item.level = Level::ok;
    }
    return item;
}

// The output folder itself is watched; a watched parent does not count.
bool outWatched(const PreflightDeps& deps)
{
    const QString out = FolderKeys::pathKey(deps.paths.vorbelOut());
    return std::any_of(deps.watchedRoots.begin(), deps.watchedRoots.end(),
                       [&](const QString& r) { return FolderKeys::pathKey(r) == out; });
}

// Starts as a failure whose fix is the button that makes the folders, named differently in a build
// without the plug-in. Both early returns keep that fix.
PreflightItem folderItem(const PreflightDeps& deps, const Facts& f)
{
    PreflightItem item{ID::folder, QStringLiteral("โฟลเดอร์ Vorbel_OUT"), {}, Level::bad,
                       deps.pluginCarried ? makeFolders : makeFoldersOnly};
    if (f.outFolder == Facts::OutFolder::missing) {
        item.detail = QStringLiteral("ไม่พบโฟลเดอร์");
        return item;
    }
    if (f.outFolder == Facts::OutFolder::notWritable) {
        item.detail = QStringLiteral("เขียนไม่ได้");
        return item;
    }
    if (outWatched(deps)) {
        // The whole item is replaced, which also drops the folder-making fix it started with; only
        // the title is carried over.
        item = {ID::folder, item.title, QStringLiteral("พร้อม · แอพเฝ้าอยู่"), Level::ok, {}};
    } else {
        item = {ID::folder, item.title, QStringLiteral("พร้อม · แต่แอพไม่ได้เฝ้าโฟลเดอร์นี้"), Level::warn,
                QStringLiteral("เพิ่ม Vorbel_OUT ในหน้า การส่งรูป")};
    }
    return item;
}

// A server that is off is information, not a fault. One that is on without an open port is bad on
// either route, which is why listening is tested in both ok cases and the failure is what remains.
PreflightItem ftpItem(const PreflightDeps& deps)
{
    const QString title = QStringLiteral("ตู้รับไฟล์ FTP");
    if (!deps.ftpEnabled)
        return {ID::ftp, title,
                deps.pluginCarried ? QStringLiteral("ปิดอยู่ (ใช้ Lightroom)") : QStringLiteral("ปิดอยู่ (ส่งรูปจากโฟลเดอร์งาน)"),
                Level::info, {}};
    if (deps.ftpListening && deps.ftpDirect)
        return {ID::ftp, title, QStringLiteral("เปิดอยู่ · ส่งเลย"), Level::ok, {}};
    if (deps.ftpListening)
        return {ID::ftp, title,
                deps.pluginCarried ? QStringLiteral("เปิดอยู่ · ผ่าน Lightroom") : QStringLiteral("เปิดอยู่ · รูปลงโฟลเดอร์รับรูป"),
                Level::ok, {}};
    return {ID::ftp, title, QStringLiteral("เปิดไว้แต่ยังรับไฟล์ไม่ได้"), Level::bad,
            QStringLiteral("ไปหน้า โหมด FTP แล้วดูข้อความสีแดง")};
}

} // namespace

// Older and unknown app versions pass; only one below the minimum is shut out. A closing studio
// counts because it still takes photos of existing jobs.
bool usable(const StudioInfo& s)
{
    return s.appState != VersionState::belowMin
        && (s.status == StudioStatus::active || s.status == StudioStatus::closing)
        && !(s.device && s.device->blocked()) && !s.termsBlocked();
}

// Narrower than usable(): a closing studio can send but gets no test photo, and testItem lets it
// pass without one.
bool testRuns(const ApiResult<MeResult>& me)
{
    const StudioInfo* s = studioOf(me);
    return s && usable(*s) && s->status == StudioStatus::active;
}

PreflightItem deviceItem(const StudioDevice& device)
{
    const QString title = QStringLiteral("เครื่องนี้");
    if (device.allowed) {
        QString count;
        // The count appears only when the web gives a limit. Used 2 with a limit of 3 reads as 2
        // of 3, and a missing used number reads as 0.
        if (device.max)
            count = QStringLiteral(" · ใช้ ") + QString::number(device.used.value_or(0)) + QStringLiteral(" จาก ")
                + QString::number(*device.max) + QStringLiteral(" เครื่อง");
        return {PreflightItem::ID::device, title, QStringLiteral("ส่งรูปได้") + count, Level::ok, {}};
    }
    const QString revokeOld = QStringLiteral("ให้แอดมินเพิกถอนเครื่องเก่าก่อน แล้วกด ตรวจอีกครั้ง");
    if (device.reason == QLatin1String("revoked"))
        return {PreflightItem::ID::device, title, QStringLiteral("เครื่องนี้ถูกเพิกถอนสิทธิ์"), Level::bad,
                QStringLiteral("ติดต่อแอดมินให้คืนสิทธิ์ แล้วกด ตรวจอีกครั้ง")};
    // The case without a number must come first, because the next one dereferences `max`.
    if (device.reason == QLatin1String("limit") && !device.max)
        return {PreflightItem::ID::device, title, QStringLiteral("รหัสนี้ใช้ครบจำนวนเครื่องแล้ว"), Level::bad, revokeOld};
    if (device.reason == QLatin1String("limit"))
        return {PreflightItem::ID::device, title,
                QStringLiteral("รหัสนี้ใช้ครบ ") + QString::number(*device.max) + QStringLiteral(" เครื่องแล้ว"), Level::bad, revokeOld};
    // Reached for each refusal that is neither revoked nor limit, an unfamiliar reason included.
    return {PreflightItem::ID::device, title, QStringLiteral("เว็บไม่เห็นเลขเครื่องนี้"), Level::bad,
            QStringLiteral("กด ส่งรายงานให้แอดมิน")};
}

// run calls this on a worker thread, so it may use only the local probes and plain values in
// `deps`, not `deps.api`. It leaves `at`, `me`, `appVersion` and `test` untouched for run to fill.
void readLocal(const PreflightDeps& deps, Facts& f)
{
    f.pluginVersion = deps.pluginInstalledVersion();
    f.log = PluginLog::read(deps.pluginLogPath);
    f.onAC = deps.onAC();
    const QString out = deps.paths.vorbelOut();
    const QFileInfo info(out);
    // While the output folder does not exist, the home folder is measured in its place, so the
    // disk row can report before the folders are made.
    f.freeBytes = deps.freeBytes(info.exists() ? out : deps.paths.home);
    f.hasBattery = deps.hasBattery();
    f.loginItem = deps.loginItem();
    // A plain file at this path is not a directory and so counts as missing. Writing is asked
    // about only once the directory is known to exist.
    f.outFolder = !info.isDir() ? Facts::OutFolder::missing
        : info.isWritable()     ? Facts::OutFolder::ready
                                : Facts::OutFolder::notWritable;
}

// The order in which rows are appended is the order firstFailed searches, so moving a row can
// change which problem is named first. The flags ignore rows such as power, login and disk: a
// nearly full disk shows a bad row while both flags can still be true.
PreflightReport judge(const PreflightDeps& deps, const Facts& f)
{
    const StudioInfo* studio = studioOf(f.me);
    PreflightReport report;
    report.at = f.at;
    report.items << appItem(studio, f.appVersion) << codeItem(f.me) << pdpaItem(studio);
    if (studio && studio->device)
        report.items << deviceItem(*studio->device);
    if (deps.pluginCarried)
        report.items << pluginItem(deps, f, studio) << pluginLogItem(deps, f);
    // testItem fills this while its row is appended, so that must happen before codeReady is
    // worked out.
    bool passed = false;
    report.items << testItem(f, studio, passed) << powerItem(f);
    if (f.hasBattery)
        report.items << lidItem();
    if (f.loginItem)
        report.items << loginItem(*f.loginItem);
    report.items << diskItem(f) << folderItem(deps, f) << ftpItem(deps);

    report.codeReady = studio && usable(*studio) && passed;
    if (deps.pluginCarried) {
        // The direct route is enough by itself. Otherwise all of these must hold: a plug-in is
        // installed, it is not known to be older, it exports into a watched folder and its log is
        // alive. A missing studio answer does not count against the plug-in.
        report.lightroomReady = deps.ftpDirect
            || (f.pluginVersion && !(studio && studio->pluginState == VersionState::older)
                && exportWatched(f.log, deps.watchedRoots) && logAge(f.log, f.at).alive);
        report.routeRows = {ID::plugin, ID::pluginLog};
    } else if (deps.ftpDirect) {
        report.lightroomReady = deps.ftpListening;
        report.routeRows = {ID::ftp};
    } else {
        // An editing program exports into the watched output folder; on the
        // inbox route the FTP server must take the camera's photos too.
        const bool folderReady = f.outFolder == Facts::OutFolder::ready && outWatched(deps);
        report.lightroomReady = folderReady && (!deps.ftpEnabled || deps.ftpListening);
        report.routeRows = {ID::folder, ID::ftp};
    }
    return report;
}

// `deps` is taken by value so that it lives in the coroutine's frame across each await; a
// reference could outlive what the caller passed.
QCoro::Task<PreflightReport> run(PreflightDeps deps)
{
    // Read once, before the first await. The same moment becomes the report's time, the point log
    // ages are measured from and the time handed to the test upload.
    const QDateTime at = deps.clock();
    // Futures are made before they are awaited: temporaries inside an awaited
    // expression are not safe with this compiler's coroutines.
    QFuture<ApiResult<MeResult>> asking = deps.studio();
    const ApiResult<MeResult> me = co_await asking;
    // The worker gets its own copy of `deps` and returns a fresh Facts, so no half-filled Facts is
    // ever shared between the threads.
    QFuture<Facts> reading = QtConcurrent::run([deps] {
        Facts local;
        readLocal(deps, local);
        return local;
    });
    Facts f = co_await reading;
    // These fields are set after the await because the worker's result replaces the whole of `f`;
    // set earlier, they would be lost.
    f.at = at;
    f.me = me;
    f.appVersion = deps.api ? deps.api->config().version.display : QString();
    // Last, because it needs the studio's answer. When it is skipped `f.test` stays empty and
    // testItem explains why from the studio's state.
    if (deps.api && testRuns(f.me)) {
        QCoro::Task<PreflightTestUpload::Outcome> testing = PreflightTestUpload::run(*deps.api, f.at);
        f.test = co_await std::move(testing);
    }
    co_return judge(deps, f);
}

} // namespace Preflight

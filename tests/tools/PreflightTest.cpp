/*
 * Checks how the preflight report turns gathered facts into rows, levels, texts and the two
 * readiness flags, and how the plug-in's log is read. A fixture starts from facts in which
 * everything is well; a test changes one or a few of them and asks for the report, which is judged
 * from these values. Ages are measured against one fixed moment, so limits can be hit exactly. The
 * log tests at the end write short logs to a temporary home and compare the state read from them.
 */
#include "tools/Preflight.h"

#include "web/PDPA.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using ID = PreflightItem::ID;
using Level = PreflightLevel;

// The moment at which the facts count as gathered. Log stamps are set relative to it, so an age of
// 45 seconds is exactly that however long the test takes.
const QDateTime at(QDate(2026, 3, 4), QTime(10, 0, 0), Qt::LocalTime);
// Shared by the log rows that tell the user to start watching: silent, stopped, never seen, and
// stamped in the future.
const QString startPlugin = QStringLiteral("เปิด Lightroom → File → Plug-in Extras → Vorbel Auto Export — เปิดหน้าควบคุม แล้วกด ▶ เริ่ม");

struct Check {
    // Has to come before deps, whose initialiser calls home.paths().
    testsupport::TempHome home;
    PreflightDeps deps{home.paths()};
    Preflight::Facts facts;

    // Sets the state in which both readiness flags are true. A change to these values moves the
    // starting point of nearly every case below, so a new fact should be added here in its healthy
    // form.
    Check()
    {
        // The same folder is used as the log's export folder and as a watched root. The log row
        // and the folder row both depend on that match, and cases break it from either side.
        deps.watchedRoots = {home.paths().vorbelOut()};
        facts.at = at;
        StudioInfo s;
        s.name = QStringLiteral("Studio A");
        s.status = StudioStatus::active;
        s.appState = VersionState::latest;
        s.pluginState = VersionState::latest;
        facts.me = MeResult(s);
        facts.appVersion = QStringLiteral("1.4.2 (15:30)");
        facts.pluginVersion = QStringLiteral("2.0");
        // Fields are the last stamp, whether the plug-in is watching, and its export folder. Three
        // seconds before the fixed moment gives the "3" seen in the expected log texts.
        facts.log = {at.addSecs(-3), true, home.paths().vorbelOut()};
        facts.onAC = true;
        // The LL suffix is needed: 50 shifted by 30 bits is 53,687,091,200 and does not fit a
        // 32-bit int.
        facts.freeBytes = 50LL << 30;
        // Without a battery the report leaves out the lid row. loginItem and the studio's device
        // are not set here either, and their rows are missing for the same reason.
        facts.hasBattery = false;
        facts.outFolder = Preflight::Facts::OutFolder::ready;
        // A finished test upload carries its own row, which the report shows as it is unless the
        // studio's state forbids uploads.
        facts.test = PreflightTestUpload::Outcome{
            true, {ID::testUpload, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"), QStringLiteral("ขึ้นเว็บแล้ว · 12 ms"), Level::ok, {}}};
    }

    // Gives write access to the studio inside facts.me, whose value() is read here as const. It
    // works only while a studio is held: std::get throws std::bad_variant_access for an owner or
    // old-web result. A case that replaces facts.me must therefore not call this afterwards.
    StudioInfo& studio() { return std::get<StudioInfo>(const_cast<MeResult&>(facts.me.value())); }
    // Judges afresh on each call, so a test may change the facts between two reports and see the
    // effect.
    PreflightReport report() const { return Preflight::judge(deps, facts); }
};

// Returns a copy of the first row with this id, or nothing when the report has no such row, so
// that an absent row can be told from one with a wrong level.
std::optional<PreflightItem> row(const PreflightReport& r, ID id)
{
    for (const PreflightItem& item : r.items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

// An error with a code and no further data. The cases take the expected detail from thai() of the
// same error, so they follow the wording of the message instead of repeating it.
ApiError error(ApiCode code)
{
    return ApiError::local(code, {});
}

TEST(Preflight, RowsFromFindings)
{
    // One row is one change to the healthy facts and the single report row it is expected to
    // alter; other rows that change along with it are not looked at.
    struct Case {
        const char* name;
        // Runs on a Check of its own, so a case may overwrite anything without undoing it.
        std::function<void(Check&)> change;
        ID id;
        Level level;
        // Compared in full, unless it ends in a colon and a space; then it is only the start of
        // the expected text.
        QString detail;
        QString fix;
    };
    const QString unauthorized = error(ApiCode::unauthorized).thai();
    // Limits are tried on both sides. A log stamp 45.0 s old is alive and one 45.5 s old is
    // silent, shown as 0 minutes because only whole minutes count. 2,147,483,648 free bytes are
    // exactly 2 GiB and give a warning; one byte less is bad, though both print as 2.0 GB. A stamp
    // 120 s in the future is treated as never seen. Exporting into a subfolder of a watched folder
    // is fine, into its parent is not. With the device blocked, the successful test outcome is
    // still set, yet the row says that no test was made.
    const std::vector<Case> cases = {
        {"app, no studio", [](Check& s) { s.facts.me = error(ApiCode::offline); }, ID::app, Level::info, "1.4.2 (15:30)", ""},
        {"app older", [](Check& s) { s.studio().appState = VersionState::older; s.studio().versions.latestApp = "1.5.0"; },
         ID::app, Level::warn, "1.4.2 (15:30) · มีเวอร์ชันใหม่ 1.5.0", "โหลดเวอร์ชันใหม่ แล้วติดตั้งแทนตัวเดิม"},
        {"app below minimum", [](Check& s) { s.studio().appState = VersionState::belowMin; }, ID::app, Level::bad,
         "1.4.2 (15:30) · ต้องอัปเดตก่อนส่งรูป", "โหลดเวอร์ชันใหม่ แล้วติดตั้งแทนตัวเดิม"},
        {"code refused", [](Check& s) { s.facts.me = error(ApiCode::unauthorized); }, ID::code, Level::bad, unauthorized,
         "ขอรหัสใหม่จากแอดมิน แล้วใส่ในหน้า ตั้งค่า → สตูดิโอ"},
        {"code captive", [](Check& s) { s.facts.me = error(ApiCode::captive); }, ID::code, Level::bad,
         error(ApiCode::captive).thai(), "เปิดเบราว์เซอร์ ล็อกอิน Wi‑Fi ให้เรียบร้อย แล้วกด ตรวจอีกครั้ง"},
        {"code timeout", [](Check& s) { s.facts.me = error(ApiCode::timeout); }, ID::code, Level::bad,
         error(ApiCode::timeout).thai(), "ตรวจ Wi‑Fi / เน็ต แล้วกด ตรวจอีกครั้ง"},
        {"code owner key", [](Check& s) { s.facts.me = MeResult(OwnerInfo{}); }, ID::code, Level::bad,
         "รหัสนี้เป็นรหัสแอดมิน", "ใส่รหัสเชิญของสตูดิโอในหน้า ตั้งค่า → สตูดิโอ"},
        {"code old web", [](Check& s) { s.facts.me = MeResult(OldWeb{}); }, ID::code, Level::bad,
         "เว็บยังไม่อัปเดต — รอแอดมิน", "แอพจะเริ่มส่งเองเมื่อเว็บพร้อม"},
        {"code active", [](Check&) {}, ID::code, Level::ok, "สตูดิโอ: Studio A · ใช้งานได้", ""},
        {"code closing", [](Check& s) { s.studio().status = StudioStatus::closing; }, ID::code, Level::warn,
         "สตูดิโอ: Studio A · กำลังปิดใช้งาน", "สตูดิโอกำลังปิดใช้งาน — งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR · ติดต่อแอดมิน"},
        {"pdpa new version here", [](Check& s) { s.studio().pdpaRequired = true; }, ID::pdpa, Level::warn,
         "ข้อตกลงมีฉบับใหม่ — อ่านและกดยอมรับ", "กด อ่านข้อตกลง ที่แถบด้านบนของหน้า ภาพรวม แล้วกดยอมรับ"},
        {"pdpa needs a newer app", [](Check& s) { s.studio().pdpaRequired = true; s.studio().pdpaCurrent = "2099-01"; },
         ID::pdpa, Level::bad, "ข้อตกลงฉบับใหม่ต้องใช้แอพเวอร์ชันใหม่", "โหลดแอพเวอร์ชันใหม่ แล้วติดตั้งแทนตัวเดิม"},
        {"pdpa accepted", [](Check& s) { s.studio().pdpaVersion = "2026-10b"; }, ID::pdpa, Level::ok, "ยอมรับแล้ว (ฉบับ 2026-10b)", ""},
        {"device count", [](Check& s) { s.studio().device = StudioDevice{true, {}, 3, std::nullopt}; }, ID::device, Level::ok,
         "ส่งรูปได้ · ใช้ 0 จาก 3 เครื่อง", ""},
        {"device revoked", [](Check& s) { s.studio().device = StudioDevice{false, "revoked", 3, 3}; }, ID::device, Level::bad,
         "เครื่องนี้ถูกเพิกถอนสิทธิ์", "ติดต่อแอดมินให้คืนสิทธิ์ แล้วกด ตรวจอีกครั้ง"},
        {"device limit", [](Check& s) { s.studio().device = StudioDevice{false, "limit", 2, 2}; }, ID::device, Level::bad,
         "รหัสนี้ใช้ครบ 2 เครื่องแล้ว", "ให้แอดมินเพิกถอนเครื่องเก่าก่อน แล้วกด ตรวจอีกครั้ง"},
        {"device unknown", [](Check& s) { s.studio().device = StudioDevice{false, "other", {}, {}}; }, ID::device, Level::bad,
         "เว็บไม่เห็นเลขเครื่องนี้", "กด ส่งรายงานให้แอดมิน"},
        {"plugin older", [](Check& s) { s.studio().pluginState = VersionState::older; }, ID::plugin, Level::warn,
         "ติดตั้งแล้ว · เวอร์ชัน 2.0 · มีเวอร์ชันใหม่", "อัปเดตแอพ แล้วแอพจะติดตั้งปลั๊กอินให้เอง"},
        {"plugin missing, FTP direct", [](Check& s) { s.facts.pluginVersion.reset(); s.deps.ftpDirect = true; }, ID::plugin,
         Level::info, "ยังไม่ได้ติดตั้ง (ใช้ FTP ส่งเลย ไม่ใช้ Lightroom)", ""},
        {"plugin missing", [](Check& s) { s.facts.pluginVersion.reset(); }, ID::plugin, Level::bad, "ยังไม่ได้ติดตั้ง",
         "กด ติดตั้งปลั๊กอินใหม่ ในหน้า ตั้งค่า แล้วปิด-เปิด Lightroom 1 ครั้ง"},
        {"log alive at 45.0 s", [](Check& s) { s.facts.log.last = at.addMSecs(-45000); }, ID::pluginLog, Level::ok,
         "กำลังเฝ้า · ล่าสุด 45 วิที่แล้ว", ""},
        {"log silent at 45.5 s", [](Check& s) { s.facts.log.last = at.addMSecs(-45500); }, ID::pluginLog, Level::bad,
         "เงียบ 0 นาที", startPlugin},
        {"log stopped", [](Check& s) { s.facts.log.watching = false; }, ID::pluginLog, Level::bad, "หยุดเฝ้าแล้ว", startPlugin},
        {"log never seen", [](Check& s) { s.facts.log = {}; }, ID::pluginLog, Level::bad, "ยังไม่เคยเห็น Lightroom ทำงาน", startPlugin},
        {"log stamp in the future", [](Check& s) { s.facts.log.last = at.addSecs(120); }, ID::pluginLog, Level::bad,
         "ยังไม่เคยเห็น Lightroom ทำงาน", startPlugin},
        {"log exports into a watched subfolder",
         [](Check& s) { s.facts.log.out = s.home.paths().vorbelOut() + "/Wedding"; }, ID::pluginLog, Level::ok,
         "กำลังเฝ้า · ล่าสุด 3 วิที่แล้ว", ""},
        {"log exports into the parent", [](Check& s) { s.facts.log.out = s.home.paths().pictures(); }, ID::pluginLog, Level::warn,
         "กำลังเฝ้า · ล่าสุด 3 วิที่แล้ว · โฟลเดอร์ปลายทาง: " + QString(), "ตั้งโฟลเดอร์ปลายทางในหน้าควบคุม Vorbel เป็น ~/Pictures/Vorbel_OUT"},
        {"log, FTP direct", [](Check& s) { s.deps.ftpDirect = true; s.facts.log = {}; }, ID::pluginLog, Level::info,
         "ไม่ใช้ Lightroom (FTP ส่งเลย)", ""},
        {"test ran", [](Check&) {}, ID::testUpload, Level::ok, "ขึ้นเว็บแล้ว · 12 ms", ""},
        {"test, device blocked", [](Check& s) { s.studio().device = StudioDevice{false, "limit", 2, 2}; }, ID::testUpload,
         Level::bad, "ไม่ได้ทดสอบ — เครื่องนี้ยังส่งรูปไม่ได้ (ดูแถว เครื่องนี้)",
         "ให้แอดมินเพิกถอนเครื่องเก่า หรือคืนสิทธิ์ให้เครื่องนี้ แล้วกด ตรวจอีกครั้ง"},
        {"test, terms", [](Check& s) { s.studio().pdpaRequired = true; s.studio().termsVersion = "t2"; }, ID::testUpload,
         Level::bad, "ไม่ได้ทดสอบ — ต้องยอมรับข้อตกลงฉบับใหม่ก่อน", "กด อ่านข้อตกลง ที่แถบด้านบนของหน้า ภาพรวม แล้วกดยอมรับ"},
        {"test, closing", [](Check& s) { s.studio().status = StudioStatus::closing; s.facts.test.reset(); }, ID::testUpload,
         Level::warn, "ไม่ได้ทดสอบ — สตูดิโอกำลังปิด: งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR", "ติดต่อแอดมิน ถ้าต้องถ่ายงานใหม่"},
        {"test, no studio", [](Check& s) { s.facts.me = error(ApiCode::unauthorized); s.facts.test.reset(); }, ID::testUpload,
         Level::bad, "ไม่ได้ทดสอบ — รหัสยังใช้ไม่ได้", ""},
        {"test, paused", [](Check& s) { s.studio().status = StudioStatus::paused; s.facts.test.reset(); }, ID::testUpload,
         Level::warn, "ไม่ได้ทดสอบ — สตูดิโอพักอยู่", ""},
        {"test, below minimum", [](Check& s) { s.studio().appState = VersionState::belowMin; s.facts.test.reset(); },
         ID::testUpload, Level::warn, "ไม่ได้ทดสอบ — ต้องอัปเดตแอพก่อน", ""},
        {"power unknown", [](Check& s) { s.facts.onAC.reset(); }, ID::power, Level::info, "ตรวจไม่ได้", ""},
        {"on battery", [](Check& s) { s.facts.onAC = false; }, ID::power, Level::warn, "ใช้แบตอยู่",
         "เสียบสายชาร์จตลอดงาน — แบตหมด/เครื่องหลับ = รูปไม่ขึ้น"},
        {"login off", [](Check& s) { s.facts.loginItem = false; }, ID::login, Level::warn,
         "ปิดอยู่ — เครื่องรีสตาร์ทเอง (อัปเดตระบบ) แล้วแอพจะไม่ทำงานในวันงาน", "เปิดสวิตช์ เปิดแอพเองเมื่อเปิดเครื่อง ในหน้า ตั้งค่า"},
        {"disk exactly 2 GiB", [](Check& s) { s.facts.freeBytes = 2147483648LL; }, ID::disk, Level::warn, "ว่าง 2.0 GB",
         "ลบไฟล์เก่า/ย้ายงานเก่าออก ให้เหลืออย่างน้อย 10 GB"},
        {"disk below 2 GiB", [](Check& s) { s.facts.freeBytes = 2147483647LL; }, ID::disk, Level::bad, "ว่าง 2.0 GB",
         "ลบไฟล์เก่า/ย้ายงานเก่าออก ให้เหลืออย่างน้อย 10 GB"},
        {"disk exactly 10 GiB", [](Check& s) { s.facts.freeBytes = 10LL << 30; }, ID::disk, Level::ok, "ว่าง 10.0 GB", ""},
        {"folder watched through a parent", [](Check& s) { s.deps.watchedRoots = {s.home.paths().pictures()}; }, ID::folder,
         Level::warn, "พร้อม · แต่แอพไม่ได้เฝ้าโฟลเดอร์นี้", "เพิ่ม Vorbel_OUT ในหน้า การส่งรูป"},
        {"folder not writable", [](Check& s) { s.facts.outFolder = Preflight::Facts::OutFolder::notWritable; }, ID::folder,
         Level::bad, "เขียนไม่ได้", "กด ติดตั้งปลั๊กอินใหม่ ในหน้า ตั้งค่า (แอพสร้างโฟลเดอร์ให้)"},
        {"folder missing", [](Check& s) { s.facts.outFolder = Preflight::Facts::OutFolder::missing; }, ID::folder, Level::bad,
         "ไม่พบโฟลเดอร์", "กด ติดตั้งปลั๊กอินใหม่ ในหน้า ตั้งค่า (แอพสร้างโฟลเดอร์ให้)"},
        {"ftp off", [](Check&) {}, ID::ftp, Level::info, "ปิดอยู่ (ใช้ Lightroom)", ""},
        {"ftp direct", [](Check& s) { s.deps.ftpEnabled = s.deps.ftpListening = s.deps.ftpDirect = true; }, ID::ftp, Level::ok,
         "เปิดอยู่ · ส่งเลย", ""},
        {"ftp not listening", [](Check& s) { s.deps.ftpEnabled = true; }, ID::ftp, Level::bad, "เปิดไว้แต่ยังรับไฟล์ไม่ได้",
         "ไปหน้า โหมด FTP แล้วดูข้อความสีแดง"},
        // A build without the plug-in names what it has instead.
        {"folder missing, no plug-in carried",
         [](Check& s) { s.deps.pluginCarried = false; s.facts.outFolder = Preflight::Facts::OutFolder::missing; }, ID::folder,
         Level::bad, "ไม่พบโฟลเดอร์", "กด สร้างโฟลเดอร์รูป ในหน้า ตั้งค่า"},
        {"ftp off, no plug-in carried", [](Check& s) { s.deps.pluginCarried = false; }, ID::ftp, Level::info,
         "ปิดอยู่ (ส่งรูปจากโฟลเดอร์งาน)", ""},
        {"ftp inbox route, no plug-in carried",
         [](Check& s) { s.deps.pluginCarried = false; s.deps.ftpEnabled = s.deps.ftpListening = true; }, ID::ftp, Level::ok,
         "เปิดอยู่ · รูปลงโฟลเดอร์รับรูป", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check s;
        // The change comes before the report, since judging reads the facts at the time of the
        // call.
        c.change(s);
        const std::optional<PreflightItem> item = row(s.report(), c.id);
        // Asserted because the lines below dereference the item. A missing row ends the whole
        // test, so the cases after it do not run.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->level, c.level);
        // The text after the colon is the export folder, whose path depends on the temporary home,
        // so only the beginning is compared.
        if (c.detail.endsWith(QStringLiteral(": ")))
            EXPECT_TRUE(item->detail.startsWith(c.detail)) << qPrintable(item->detail);
        else
            EXPECT_EQ(item->detail, c.detail);
        EXPECT_EQ(item->fix, c.fix);
    }
}

TEST(Preflight, RowOrderAndOptionalRows)
{
    Check s;
    // Keeps the order of the report, so the comparisons below check position as well as presence.
    const auto ids = [](const PreflightReport& r) {
        QList<ID> list;
        for (const PreflightItem& item : r.items)
            list << item.id;
        return list;
    };
    // The ten rows that the healthy state gives; device, lid and login are absent. The extra
    // parentheses keep the preprocessor from splitting the list at its commas into separate macro
    // arguments.
    EXPECT_EQ(ids(s.report()), (QList<ID>{ID::app, ID::code, ID::pdpa, ID::plugin, ID::pluginLog, ID::testUpload, ID::power,
                                          ID::disk, ID::folder, ID::ftp}));
    s.facts.hasBattery = true;
    s.facts.loginItem = true;
    // A default device is enough: the row appears because the web sent device data at all,
    // whatever that data says.
    s.studio().device = StudioDevice{};
    EXPECT_EQ(ids(s.report()), (QList<ID>{ID::app, ID::code, ID::pdpa, ID::device, ID::plugin, ID::pluginLog, ID::testUpload,
                                          ID::power, ID::lid, ID::login, ID::disk, ID::folder, ID::ftp}));
    // A build without the plug-in has no plug-in rows; the others keep their order.
    s.deps.pluginCarried = false;
    // The changes made above still hold, and the plug-in's version and log are still set. The two
    // plug-in rows go away because of pluginCarried alone, which takes the thirteen rows down to
    // eleven.
    EXPECT_EQ(ids(s.report()), (QList<ID>{ID::app, ID::code, ID::pdpa, ID::device, ID::testUpload, ID::power, ID::lid,
                                          ID::login, ID::disk, ID::folder, ID::ftp}));
}

// With no plug-in carried, photos come by FTP straight to the web, by FTP into the inbox, or from
// the job folder. Each case sets up one of these routes and states whether its light is green and,
// if not, which row is to blame.
TEST(Preflight, WithoutThePluginTheRouteLightJudgesTheFTPDirectRouteOrTheJobFolder)
{
    using Out = Preflight::Facts::OutFolder;
    struct Case {
        const char* name;
        bool ftpEnabled;
        bool ftpDirect;
        bool ftpListening;
        Out outFolder;
        bool watched; // the output folder is one of the watched folders
        bool ready;
        std::optional<ID> named; // the row a red light names
    };
    // With FTP off, only the job folder counts: it must be ready and watched. The inbox route
    // needs both the listener and the folder. The direct route needs the listener alone, so a
    // missing, unwatched folder still gives green. When the listener and the folder both fail on
    // the direct route, the ftp row is named, because the folder has no part in that route.
    const std::vector<Case> cases = {
        {"FTP off, job folder ready", false, false, false, Out::ready, true, true, {}},
        {"FTP off, job folder missing", false, false, false, Out::missing, true, false, ID::folder},
        {"FTP off, job folder not writable", false, false, false, Out::notWritable, true, false, ID::folder},
        {"FTP off, job folder not watched", false, false, false, Out::ready, false, false, ID::folder},
        {"inbox route taking photos, job folder ready", true, false, true, Out::ready, true, true, {}},
        {"inbox route not taking photos", true, false, false, Out::ready, true, false, ID::ftp},
        {"inbox route taking photos, job folder missing", true, false, true, Out::missing, true, false, ID::folder},
        {"direct route taking photos", true, true, true, Out::missing, false, true, {}},
        {"direct route not taking photos", true, true, false, Out::ready, true, false, ID::ftp},
        {"direct route not taking photos, job folder missing", true, true, false, Out::missing, true, false, ID::ftp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check s;
        // What this build finds: no plug-in and no plug-in log.
        s.deps.pluginCarried = false;
        // The healthy state has a plug-in and a live log; both are cleared so that the light
        // cannot turn green because of them.
        s.facts.pluginVersion.reset();
        s.facts.log = {};
        s.deps.ftpEnabled = c.ftpEnabled;
        s.deps.ftpDirect = c.ftpDirect;
        s.deps.ftpListening = c.ftpListening;
        s.facts.outFolder = c.outFolder;
        // Watching the Pictures folder is not the same as watching the output folder inside it, so
        // this counts as not watched.
        if (!c.watched)
            s.deps.watchedRoots = {s.home.paths().pictures()};
        const PreflightReport r = s.report();
        // In spite of its name, this flag carries the verdict on the route in use, also when
        // Lightroom plays no part.
        EXPECT_EQ(r.lightroomReady, c.ready);
        // The studio's code is judged apart from the route, so a broken route must leave this flag
        // alone.
        EXPECT_TRUE(r.codeReady);
        // Only the rows that matter for the route are searched, so a problem elsewhere in the
        // report cannot be named as the reason for a red light.
        const std::optional<PreflightItem> failed = r.firstFailed(r.routeRows);
        // Reduces the row to its id; std::optional around it gives both branches a common type, so
        // that a green light compares equal to an unset name.
        EXPECT_EQ(failed ? std::optional(failed->id) : std::nullopt, c.named);
        // Goes through title, detail and fix of every row, since a user of this build has no
        // plug-in and must not be sent to look for one.
        for (const PreflightItem& item : r.items) {
            for (const QString& text : {item.title, item.detail, item.fix}) {
                EXPECT_FALSE(text.contains(QStringLiteral("ปลั๊กอิน")) || text.contains(QStringLiteral("Lightroom")))
                    << qPrintable(text);
            }
        }
    }
}

// The two flags are independent: a refused key or a failed test upload clears only the first, and
// a problem with the plug-in or its log clears only the second.
TEST(Preflight, ReadinessFlags)
{
    struct Case {
        const char* name;
        std::function<void(Check&)> change;
        bool codeReady;
        bool lightroomReady;
    };
    // A closing studio stays ready without any test upload, because its existing jobs can still be
    // sent, while a paused one does not. A log 300 seconds old is well past the 45-second limit. A
    // missing plug-in and an empty log do no harm once FTP sends directly.
    const std::vector<Case> cases = {
        {"all well", [](Check&) {}, true, true},
        {"key refused", [](Check& s) { s.facts.me = error(ApiCode::unauthorized); s.facts.test.reset(); }, false, true},
        {"closing, up to date", [](Check& s) { s.studio().status = StudioStatus::closing; s.facts.test.reset(); }, true, true},
        {"paused", [](Check& s) { s.studio().status = StudioStatus::paused; s.facts.test.reset(); }, false, true},
        {"test failed", [](Check& s) { s.facts.test->passed = false; }, false, true},
        {"plug-in older", [](Check& s) { s.studio().pluginState = VersionState::older; }, true, false},
        {"export folder not watched", [](Check& s) { s.facts.log.out.reset(); }, true, false},
        {"plug-in silent", [](Check& s) { s.facts.log.last = at.addSecs(-300); }, true, false},
        {"no plug-in but FTP direct", [](Check& s) { s.facts.pluginVersion.reset(); s.facts.log = {}; s.deps.ftpDirect = true; },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check s;
        c.change(s);
        const PreflightReport r = s.report();
        EXPECT_EQ(r.codeReady, c.codeReady);
        EXPECT_EQ(r.lightroomReady, c.lightroomReady);
        // The report takes its time from the facts and not from the clock, so it tells when things
        // were checked.
        EXPECT_EQ(r.at, at);
    }
}

TEST(Preflight, LevelAndIdRawValues)
{
    // Raw names are matched exactly, including case, and an unknown one gives no value instead of
    // a fallback level or id. Renaming one breaks whatever still uses the old text.
    EXPECT_EQ(PreflightLevels::fromRaw("running"), PreflightLevel::running);
    EXPECT_EQ(PreflightLevels::fromRaw("Running"), std::nullopt);
    EXPECT_EQ(PreflightLevels::rawValue(PreflightLevel::warn), "warn");
    EXPECT_EQ(PreflightItem::idFromRaw("pluginLog"), ID::pluginLog);
    EXPECT_EQ(PreflightItem::idFromRaw("plugin-log"), std::nullopt);
    EXPECT_EQ(PreflightItem::rawValue(ID::device), "device");
}

TEST(PluginLog, ReadsTheNewestStateOfTheLog)
{
    testsupport::TempHome home;
    // Writes the text to a file and reads it back through the real reader, so opening the file is
    // covered as well as parsing.
    const auto read = [&](const QByteArray& text) { return PluginLog::read(home.write("log.txt", text)); };
    // Log stamps carry no time zone and are taken as local time, so the expected value has to be
    // local too.
    const QDateTime t(QDate(2026, 3, 4), QTime(9, 59, 57), Qt::LocalTime);

    // The time comes from the newest line, but watching comes from the START line before it: an
    // export line says nothing about watching and leaves that state as it was. The two spaces
    // before START must not matter.
    EXPECT_EQ(read("2026-03-04 09:59:00  START watch=/a\n2026-03-04 09:59:57 exported x.jpg\n"),
              (PluginLog{t, true, std::nullopt}));
    // The later STOP overrides the START. Comparing with false also rules out an unset value,
    // since an empty optional does not equal false.
    EXPECT_EQ(read("2026-03-04 09:59:00 START watch=/a\n2026-03-04 09:59:57 STOP\n").watching, false);
    // With neither START nor STOP in the text the state is unknown, which is kept apart from
    // stopped.
    EXPECT_EQ(read("2026-03-04 09:59:57 exported x.jpg\n").watching, std::nullopt);
    // A bare stamp gives no time.
    EXPECT_EQ(read("2026-03-04 09:59:57\n").last, std::nullopt);
    // The folder ends where " onlyNew=" begins.
    EXPECT_EQ(read("2026-03-04 09:59:57 cfg: watch=/a out=/home/x/Vorbel_OUT onlyNew=1\n").out, "/home/x/Vorbel_OUT");
    // Without onlyNew the folder runs to the end of the line. A blank inside it belongs to the
    // path, so splitting the line at blanks would cut "/p q" down to "/p".
    EXPECT_EQ(read("2026-03-04 09:59:57 cfg: watch=/a out=/p q\n").out, "/p q");
    // The newest cfg line decides alone: as it names no output folder, the older /old must not be
    // carried forward.
    EXPECT_EQ(read("2026-03-04 09:59:00 cfg: watch=/a out=/old onlyNew=1\n2026-03-04 09:59:57 cfg: watch=/a\n").out,
              std::nullopt);
    // An empty log and, in the next check, a missing one both read as the default state, so
    // callers need no separate error path.
    EXPECT_EQ(read(""), PluginLog{});
    EXPECT_EQ(PluginLog::read(home.path() + "/missing.log"), PluginLog{});

    // Only the newest 256 KiB are read.
    QByteArray big = "2026-03-04 09:00:00 START watch=/a\n";
    // The filler is 300 x 1024 = 307,200 bytes, more than the 262,144 that are read, so the START
    // line at the front falls outside the part looked at.
    big += QByteArray(300 * 1024, 'x') + "\n2026-03-04 09:59:57 exported x.jpg\n";
    // A reader that took in the whole file would find START and report true.
    EXPECT_EQ(read(big).watching, std::nullopt);
}

} // namespace

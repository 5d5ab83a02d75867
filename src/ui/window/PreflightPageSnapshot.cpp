/*
 * Turns a check's report into the texts of the page's lights, and builds sample snapshots by name.
 * The text helpers accept a missing report and answer with none or the fallback, so callers need
 * not test for one first. demo() writes most states by hand, while the names starting with
 * "noplugin-" fill in facts and let Preflight::judge() produce the report.
 */
#include "ui/window/PreflightPageSnapshot.h"

#include "tools/Preflight.h"

std::optional<QString> PreflightPageSnapshot::lrDetail(const std::optional<PreflightReport>& report)
{
    if (!report)
        return std::nullopt;
    for (const PreflightItem& item : report->items) {
        // The case is recognised by a phrase inside the finding. If the row's wording changes,
        // this phrase has to change with it, or the light goes back to its general ok text.
        if (item.id == PreflightItem::ID::plugin && item.detail.contains(QStringLiteral("ไม่ใช้ Lightroom")))
            return item.detail;
    }
    return std::nullopt;
}

std::optional<QString> PreflightPageSnapshot::routeDetail(const std::optional<PreflightReport>& report)
{
    if (!report)
        return std::nullopt;
    // The outer loop runs over the ids, so a passed FTP row wins wherever it stands in the report.
    // When the FTP row is a warning and the folder row is ok, the folder's text is returned.
    for (const PreflightItem::ID id : {PreflightItem::ID::ftp, PreflightItem::ID::folder}) {
        for (const PreflightItem& item : report->items) {
            if (item.id == id && item.level == PreflightLevel::ok)
                return item.title + QStringLiteral(" · ") + item.detail;
        }
    }
    return std::nullopt;
}

QString PreflightPageSnapshot::failedTitle(const std::optional<PreflightReport>& report,
                                          const QList<PreflightItem::ID>& ids, const QString& fallback)
{
    // firstFailed() decides which row counts as failed; its title gets the suffix, so
    // "รหัสสตูดิโอ" becomes "รหัสสตูดิโอ ไม่ผ่าน".
    const std::optional<PreflightItem> failed = report ? report->firstFailed(ids) : std::nullopt;
    return failed ? failed->title + QStringLiteral(" ไม่ผ่าน") : fallback;
}

QStringList PreflightPageSnapshot::demoStates()
{
    // Keep these names in step with demo(), which does not test for "ready": a name it does not
    // know, without the "noplugin-" prefix, also gives the ready snapshot.
    return {QStringLiteral("fresh"),          QStringLiteral("running"),           QStringLiteral("ready"),
            QStringLiteral("problems"),       QStringLiteral("noplugin-ready"),    QStringLiteral("noplugin-problems"),
            QStringLiteral("noplugin-ftpdown")};
}

namespace {

// A build without the plug-in, judged as a check there judges it: "ready",
// photos come by the FTP direct route; "problems", the output folder is
// missing while the FTP server is off; "ftpdown", the FTP direct route does
// not take photos and the output folder is missing.
PreflightPageSnapshot demoWithoutPlugin(const QString& state)
{
    using L = PreflightLevel;
    PreflightDeps deps(AppPaths(QStringLiteral("/home/photo")));
    deps.pluginCarried = false;
    deps.watchedRoots = {deps.paths.vorbelOut()};
    // The three flags separate the states: "ready" has FTP on and listening, "ftpdown" has it on
    // but not listening, and "problems" has it off, which switches the direct route off too.
    deps.ftpEnabled = state != QLatin1String("problems");
    deps.ftpDirect = deps.ftpEnabled;
    deps.ftpListening = state == QLatin1String("ready");
    Preflight::Facts f;
    f.at = QDateTime(QDate(2026, 10, 7), QTime(9, 41));
    StudioInfo studio;
    studio.name = QStringLiteral("สตูดิโอแสงทอง");
    studio.status = StudioStatus::active;
    studio.appState = VersionState::latest;
    f.me = MeResult(studio);
    f.appVersion = QStringLiteral("1.0.0 (1)");
    f.onAC = true;
    f.freeBytes = qint64(182.4 * 1073741824.0);
    f.hasBattery = false;
    // The folder is there only in "ready", so the other two states have neither a listening server
    // nor a folder.
    f.outFolder = state == QLatin1String("ready") ? Preflight::Facts::OutFolder::ready
                                                  : Preflight::Facts::OutFolder::missing;
    f.test = PreflightTestUpload::Outcome{
        true, {PreflightItem::ID::testUpload, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"), QStringLiteral("ขึ้นเว็บแล้ว · 412 ms"), L::ok, {}}};
    PreflightPageSnapshot s;
    s.pluginCarried = false;
    // The rows and verdicts come from the real judging, so these samples follow any change in its
    // rules.
    s.report = Preflight::judge(deps, f);
    return s;
}

} // namespace

PreflightPageSnapshot PreflightPageSnapshot::demo(const QString& state)
{
    using ID = PreflightItem::ID;
    using L = PreflightLevel;
    PreflightPageSnapshot s;
    if (state == QLatin1String("fresh"))
        return s;
    if (state == QLatin1String("running")) {
        // No report is set, so the page shows its placeholder for a running check instead of rows.
        s.running = true;
        return s;
    }
    if (state.startsWith(QLatin1String("noplugin-")))
        return demoWithoutPlugin(state.mid(9));
    const bool problems = state == QLatin1String("problems");
    PreflightReport r;
    r.at = QDateTime(QDate(2026, 10, 7), QTime(9, 41));
    r.codeReady = !problems;
    // Stays true in "problems" as well, so that sample shows one red and one green light. The
    // plug-in row below holds the phrase lrDetail() looks for, and its finding becomes the green
    // light's text.
    r.lightroomReady = true;
    r.items = {
        {ID::app, QStringLiteral("แอพ"), QStringLiteral("เวอร์ชัน 2026.10.07 · ล่าสุด"), L::ok, {}},
        {ID::code, QStringLiteral("รหัสสตูดิโอ"),
         problems ? QStringLiteral("สตูดิโอถูกพัก") : QStringLiteral("ใช้ได้ · สตูดิโอแสงทอง"), problems ? L::bad : L::ok,
         problems ? QStringLiteral("ติดต่อแอดมินของสตูดิโอ แล้วกด ตรวจอีกครั้ง") : QString()},
        {ID::plugin, QStringLiteral("ปลั๊กอิน Lightroom"),
         QStringLiteral("ยังไม่ติดตั้ง · ส่งผ่าน FTP ตรง ไม่ใช้ Lightroom"), L::info, {}},
        {ID::testUpload, QStringLiteral("รูปทดสอบ"),
         problems ? QStringLiteral("ส่งไม่ได้ — เว็บตอบ 403") : QStringLiteral("ขึ้นเว็บแล้ว และลบทิ้งแล้ว"),
         problems ? L::bad : L::ok, problems ? QStringLiteral("แก้แถว รหัสสตูดิโอ ก่อน") : QString()},
        {ID::power, QStringLiteral("ไฟเลี้ยง"),
         problems ? QStringLiteral("ใช้แบตเตอรี่อยู่ (เหลือ 41%)") : QStringLiteral("เสียบสายชาร์จอยู่"),
         problems ? L::warn : L::ok, problems ? QStringLiteral("เสียบสายชาร์จตลอดงาน") : QString()},
        {ID::disk, QStringLiteral("พื้นที่ในเครื่อง"), QStringLiteral("เหลือ 182 GB"), L::ok, QStringLiteral("ไม่ต้องทำอะไร")},
        {ID::login, QStringLiteral("เปิดแอพเองเมื่อเปิดเครื่อง"), QStringLiteral("ปิดอยู่"), L::info,
         QStringLiteral("เปิดได้ในหน้า ตั้งค่า")},
    };
    s.report = r;
    // Also shows the report button in its disabled, sending form.
    if (problems)
        s.reportState = ReportSendState::sending();
    return s;
}

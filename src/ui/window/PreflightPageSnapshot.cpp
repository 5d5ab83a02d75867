#include "ui/window/PreflightPageSnapshot.h"

std::optional<QString> PreflightPageSnapshot::lrDetail(const std::optional<PreflightReport>& report)
{
    if (!report)
        return std::nullopt;
    for (const PreflightItem& item : report->items) {
        if (item.id == PreflightItem::ID::plugin && item.detail.contains(QStringLiteral("ไม่ใช้ Lightroom")))
            return item.detail;
    }
    return std::nullopt;
}

std::optional<QString> PreflightPageSnapshot::routeDetail(const std::optional<PreflightReport>& report)
{
    if (!report)
        return std::nullopt;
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
    if (!report)
        return fallback;
    for (const PreflightItem& item : report->items) {
        const bool failed = item.level == PreflightLevel::bad || item.level == PreflightLevel::warn;
        if (failed && ids.contains(item.id))
            return item.title + QStringLiteral(" ไม่ผ่าน");
    }
    return fallback;
}

QStringList PreflightPageSnapshot::demoStates()
{
    return {QStringLiteral("fresh"),         QStringLiteral("running"),          QStringLiteral("ready"),
            QStringLiteral("problems"),      QStringLiteral("noplugin-ready"), QStringLiteral("noplugin-problems")};
}

namespace {

// A build without the plug-in: photos come by the FTP direct route, or the
// output folder is missing while the FTP server is off.
PreflightPageSnapshot demoWithoutPlugin(bool problems)
{
    using ID = PreflightItem::ID;
    using L = PreflightLevel;
    PreflightPageSnapshot s;
    s.pluginCarried = false;
    PreflightReport r;
    r.at = QDateTime(QDate(2026, 10, 7), QTime(9, 41));
    r.codeReady = true;
    r.lightroomReady = !problems;
    r.items = {
        {ID::app, QStringLiteral("เวอร์ชันแอพ"), QStringLiteral("1.0.0 (1) · ล่าสุดแล้ว"), L::ok, {}},
        {ID::code, QStringLiteral("รหัสเชิญ"), QStringLiteral("สตูดิโอ: สตูดิโอแสงทอง · ใช้งานได้"), L::ok, {}},
        {ID::pdpa, QStringLiteral("ข้อตกลงการใช้งาน"), QStringLiteral("ยอมรับแล้ว"), L::ok, {}},
        {ID::testUpload, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"), QStringLiteral("ขึ้นเว็บแล้ว · 412 ms"), L::ok, {}},
        {ID::power, QStringLiteral("สายชาร์จ"), QStringLiteral("เสียบไฟอยู่"), L::ok, {}},
        {ID::disk, QStringLiteral("พื้นที่ว่างในเครื่อง"), QStringLiteral("ว่าง 182.4 GB"), L::ok, {}},
        problems ? PreflightItem{ID::folder, QStringLiteral("โฟลเดอร์ Vorbel_OUT"), QStringLiteral("ไม่พบโฟลเดอร์"), L::bad,
                                 QStringLiteral("กด สร้างโฟลเดอร์รูป ในหน้า ตั้งค่า")}
                 : PreflightItem{ID::folder, QStringLiteral("โฟลเดอร์ Vorbel_OUT"), QStringLiteral("พร้อม · แอพเฝ้าอยู่"), L::ok, {}},
        problems ? PreflightItem{ID::ftp, QStringLiteral("ตู้รับไฟล์ FTP"), QStringLiteral("ปิดอยู่ (ส่งรูปจากโฟลเดอร์งาน)"), L::info, {}}
                 : PreflightItem{ID::ftp, QStringLiteral("ตู้รับไฟล์ FTP"), QStringLiteral("เปิดอยู่ · ส่งเลย"), L::ok, {}},
    };
    s.report = r;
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
        s.running = true;
        return s;
    }
    const bool problems = state.endsWith(QLatin1String("problems"));
    if (state.startsWith(QLatin1String("noplugin-")))
        return demoWithoutPlugin(problems);
    PreflightReport r;
    r.at = QDateTime(QDate(2026, 10, 7), QTime(9, 41));
    r.codeReady = !problems;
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
    if (problems)
        s.reportState = ReportSendState::sending();
    return s;
}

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
    return {QStringLiteral("fresh"), QStringLiteral("running"), QStringLiteral("ready"), QStringLiteral("problems")};
}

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
    const bool problems = state == QLatin1String("problems");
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

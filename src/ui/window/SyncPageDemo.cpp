/*
 * Supplies fixed sample snapshots, so the page can be drawn without an engine. demo() starts from
 * the default values and, except for "empty", adds shared content that the state name varies in a
 * few places. The names it tests are among those demoStates() lists.
 */
#include "ui/window/SyncPageSnapshot.h"

QStringList SyncPageSnapshot::demoStates()
{
    return {QStringLiteral("live"), QStringLiteral("stopped"), QStringLiteral("failing"), QStringLiteral("empty")};
}

SyncPageSnapshot SyncPageSnapshot::demo(const QString& state)
{
    SyncPageSnapshot s;
    // As this system's build shows the page: it carries no Lightroom plug-in.
    s.pluginCarried = false;
    // The defaults already describe an empty page: stopped, zero counts, no folders, activity or
    // log, and no studio name.
    if (state == QLatin1String("empty"))
        return s;
    // No name is rejected: one that is not in the list gives a running page that is not busy, with
    // 12 pending and no failures.
    s.running = state != QLatin1String("stopped");
    s.busy = state == QLatin1String("live");
    s.pending = state == QLatin1String("failing") ? 148 : 12;
    s.uploadedSession = 1234;
    s.failed = state == QLatin1String("failing") ? 3 : 0;
    s.lastRunAgo = QStringLiteral("12 วิที่แล้ว");
    s.folders = {{QStringLiteral("/home/user/Pictures/Vorbel_OUT"), QStringLiteral("~/Pictures/Vorbel_OUT"), true},
                 {QStringLiteral("/media/user/EVENT-SSD/งานแต่ง สมชาย และ สมหญิง 2026/ส่งออก JPEG"),
                  QStringLiteral("/media/user/EVENT-SSD/งานแต่ง สมชาย และ สมหญิง 2026/ส่งออก JPEG"), false}};
    s.web.studioName = QStringLiteral("สตูดิโอแสงทอง");
    if (state == QLatin1String("failing")) {
        s.lastError = QStringLiteral("ต่อเว็บไม่ได้ — ตรวจ Wi‑Fi แล้วลองใหม่");
        s.web.state = UploaderState::offline;
        s.web.lastError = QStringLiteral("เชื่อมต่อเซิร์ฟเวอร์ไม่ได้ (หมดเวลา 60 วินาที) — ลองใหม่อัตโนมัติ");
        s.retired = {{QStringLiteral("/media/user/OLD-DISK/Vorbel_OUT"), QStringLiteral("/media/user/OLD-DISK/Vorbel_OUT"),
                      false}};
    } else {
        s.web.state = s.busy ? UploaderState::running : UploaderState::idle;
    }
    for (int i = 0; i < 5; ++i) {
        Activity a;
        // Counts back from the newest photo: i = 0 gives 10:49:00 and number 4821, i = 4 gives
        // 10:45:04 and number 4817. With i below 5, one digit is enough for each marker.
        a.time = QStringLiteral("10:4%1:0%2").arg(9 - i).arg(i);
        a.text = QStringLiteral("ส่งแล้ว · งานแต่ง-สมชาย/DSC_%1.JPG").arg(4821 - i);
        s.activity.append(a);
    }
    s.log = {QStringLiteral("10:49:00  ⬆ ส่ง 5 รูป · งานแต่ง-สมชาย"), QStringLiteral("10:48:12  📷 รับจากกล้อง A: DSC_4821.JPG"),
             QStringLiteral("10:47:00  ⚠️ ต่อเว็บไม่ได้ — จะลองใหม่ใน 30 วินาที"),
             QStringLiteral("10:45:00  ⏱ ตรวจซ้ำทุก 5 วิ"), QStringLiteral("10:44:59  ▶ เริ่มส่งอัตโนมัติ"),
             QStringLiteral("10:40:00  + สร้างงานใหม่บนเว็บ: งานแต่ง-สมชาย")};
    return s;
}

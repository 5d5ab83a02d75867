/*
 * Turns the snapshot's plain fields into the sentences and coloured lines the page displays,
 * without touching any widget. The member functions word things by pluginCarried and the version
 * fields, while the two static line functions depend only on the install result given to them.
 * demo() fills whole snapshots with sample data for the names listed by demoStates().
 */
#include "ui/window/SettingsPageSnapshot.h"

#include "core/VersionInfo.h"
#include "ui/window/StudioSample.h"
#include "web/StudioStanding.h"

// Both versions must be known, and the && order guards the dereferences. Running "2.3.0" with
// "2.4.1" installed gives true. An installed version older than the running one counts too, since
// only equality is tested.
bool SettingsPageSnapshot::pluginRestartNeeded() const
{
    return pluginInstalled && pluginRunning && VersionInfo::compare(*pluginRunning, *pluginInstalled) != 0;
}

QString SettingsPageSnapshot::reinstallTip() const
{
    if (!pluginCarried)
        return QStringLiteral("สร้างโฟลเดอร์รูป FTP_IN, Tether_IN และ Vorbel_OUT ที่ยังไม่มีให้ใหม่");
    // A known version "2.4.1" adds " (2.4.1)" to the sentence; an unknown one leaves the brackets
    // out altogether.
    return QStringLiteral("ก๊อปปลั๊กอินที่มากับแอพ") + (pluginBundled ? QStringLiteral(" (") + *pluginBundled + QLatin1Char(')') : QString())
        + QStringLiteral(" ไปทับตัวในเครื่อง แล้วปิด-เปิด Lightroom 1 ครั้ง");
}

QString SettingsPageSnapshot::loginNote() const
{
    return QStringLiteral("เครื่องรีสตาร์ทเองตอนกลางคืน (อัปเดตระบบ) แอพก็ยังส่งรูปในวันงาน · ")
        + (pluginCarried ? QStringLiteral("ปลั๊กอิน Lightroom เฝ้าต่อเองอยู่แล้ว แต่ไม่มีแอพ = รูปไม่ขึ้นเว็บ")
                         : QStringLiteral("ไม่มีแอพ = รูปไม่ขึ้นเว็บ"));
}

QString SettingsPageSnapshot::alertsNote() const
{
    // The limits of 5 minutes, 10 minutes and 2 GB are fixed words in this text, not values read
    // from the alert code, so a change of limit there must be repeated here.
    return QStringLiteral("เตือนเมื่อ: ส่งรูปไม่ได้เกิน 5 นาทีทั้งที่มีรูปรอส่ง · ติด Wi‑Fi โรงแรม (ต้องล็อกอิน) · "
                          "สตูดิโอถูกพัก/พื้นที่เต็ม · ")
        + (pluginCarried ? QStringLiteral("Lightroom เงียบเกิน 10 นาทีระหว่างงาน · ") : QString())
        + QStringLiteral("ดิสก์ในเครื่องเหลือไม่ถึง 2 GB — เฉพาะตอนเปิด ส่งอัตโนมัติ");
}

std::optional<SettingsPageSnapshot::Line> SettingsPageSnapshot::foldersLine(const std::optional<PluginInstallResult>& result)
{
    if (!result)
        return std::nullopt;
    // Only failed is reported as an error. Every other kind, notBundled included, means here that
    // the folders were made.
    if (result->kind == PluginInstallResult::Kind::failed)
        return Line{QStringLiteral("สร้างโฟลเดอร์ไม่สำเร็จ: ") + result->message, Tint::red};
    return Line{QStringLiteral("สร้างโฟลเดอร์รูปให้แล้ว"), Tint::green};
}

std::optional<SettingsPageSnapshot::Line> SettingsPageSnapshot::installLine(const std::optional<PluginInstallResult>& result)
{
    if (!result)
        return std::nullopt;
    using Kind = PluginInstallResult::Kind;
    // The tint tells the user what is left to do: orange when there is something to act on or
    // know, green when nothing is, red for a failure. There is no default case, so a compiler with
    // switch warnings on can point out a kind added later.
    switch (result->kind) {
    case Kind::installed:
        return Line{QStringLiteral("ติดตั้งแล้ว ") + result->version + QStringLiteral(" — ปิด-เปิด Lightroom Classic 1 ครั้ง"),
                    Tint::orange};
    case Kind::updated:
        return Line{QStringLiteral("อัปเดตแล้ว ") + result->from + QStringLiteral(" → ") + result->to
                        + QStringLiteral(" — ปิด-เปิด Lightroom Classic 1 ครั้ง"),
                    Tint::orange};
    case Kind::upToDate:
        return Line{QStringLiteral("เป็นเวอร์ชันล่าสุดแล้ว (") + result->version + QLatin1Char(')'), Tint::green};
    case Kind::failed:
        return Line{QStringLiteral("ติดตั้งไม่สำเร็จ: ") + result->message, Tint::red};
    case Kind::notBundled:
        // Builds for this system carry no plug-in: nothing is broken, the
        // photo folders were made and the FTP direct route needs none.
        return Line{QStringLiteral("แอพรุ่นนี้ไม่มีปลั๊กอิน Lightroom มาด้วย เพราะ Lightroom Classic ไม่มีบน Linux — "
                                   "สร้างโฟลเดอร์รูปให้แล้ว ใช้กล้องส่ง FTP โหมดส่งเลยแทน"),
                    Tint::orange};
    }
    // Each case above returns, so this is reached only by a value outside the listed kinds.
    return std::nullopt;
}

// These names must match the strings compared in demo(). "studio" has no branch of its own there:
// it is what the shared path gives, and so would an unknown name.
QStringList SettingsPageSnapshot::demoStates()
{
    return {QStringLiteral("fresh"),     QStringLiteral("studio"),    QStringLiteral("plugin-mismatch"),
            QStringLiteral("paused"),    QStringLiteral("unlimited"), QStringLiteral("no-plugin"),
            QStringLiteral("login-failed")};
}

// Works in layers: base values first, then the three states without a studio, which return early,
// then a complete studio setup that the remaining states alter in places.
SettingsPageSnapshot SettingsPageSnapshot::demo(const QString& state)
{
    SettingsPageSnapshot s;
    s.webURL = QStringLiteral("https://gallery.example.com");
    s.modulesPath = QStringLiteral("/home/user/.local/share/Adobe/Lightroom/Modules");
    s.modulesShown = QStringLiteral("~/.local/share/Adobe/Lightroom/Modules");
    s.version = QStringLiteral("1.0.0 (1)");
    s.loginItem = false;
    s.pluginText = QStringLiteral("ยังไม่ตรวจ");
    // Returning here keeps the defaults: no studio, unknown health and no plug-in versions.
    if (state == QLatin1String("fresh"))
        return s;
    if (state == QLatin1String("no-plugin")) {
        // A build without a plug-in after the reinstall button was pressed.
        s.pluginCarried = false;
        s.pluginInstall = PluginInstallResult::notBundled();
        return s;
    }
    // loginItem stays false from the base values, which matches an attempt to turn it on that
    // failed.
    if (state == QLatin1String("login-failed")) {
        s.loginItemError = QStringLiteral("ตั้งให้แอพเปิดเองเมื่อเปิดเครื่องไม่ได้ — เขียนไฟล์ในโฟลเดอร์ ~/.config/autostart "
                                          "ไม่ได้ (Permission denied)");
        return s;
    }
    StudioSample::Args studio;
    studio.name = QStringLiteral("สตูดิโอแสงทอง");
    studio.contact = QStringLiteral("@saengthong");
    studio.device = StudioDevice{true, {}, 3, 2};
    // These fields go into the arguments because make() reads them below. The reason is set on the
    // result, so it has to wait until s.studio holds a value.
    if (state == QLatin1String("paused")) {
        studio.status = StudioStatus::paused;
        studio.usageGB = 24.1;
        studio.device = StudioDevice{false, QStringLiteral("limit"), 2, 2};
    }
    studio.unlimited = state == QLatin1String("unlimited");
    s.studio = StudioSample::make(studio);
    if (state == QLatin1String("paused")) {
        s.studio->reason = QStringLiteral("ค้างชำระค่าบริการเดือนตุลาคม");
        s.report = ReportSendState::failed({});
    } else if (state == QLatin1String("unlimited")) {
        s.report = ReportSendState::sent(QDateTime(QDate(2026, 10, 7), QTime(14, 5)));
    }
    s.cloud = Health::State::ok;
    // The web row shows the studio card's figure, as in the application.
    s.storageText = s.studio ? StudioStanding::storageLine(s.studio->usageBytes, s.studio->limits.maxBytes,
                                                           s.studio->unlimited())
                             : QString();
    s.plugin = Health::State::ok;
    s.pluginText = QStringLiteral("ปลั๊กอินเฝ้าโฟลเดอร์อยู่ · ล่าสุด 2 นาทีที่แล้ว");
    s.pluginInstalled = QStringLiteral("2.4.1");
    s.pluginBundled = QStringLiteral("2.4.1");
    // In the mismatch state 2.3.0 runs while 2.4.1 is installed, so the restart hint appears; the
    // update result below gives the matching "2.3.0 → 2.4.1" line.
    s.pluginRunning = state == QLatin1String("plugin-mismatch") ? QStringLiteral("2.3.0") : QStringLiteral("2.4.1");
    if (state == QLatin1String("plugin-mismatch"))
        s.pluginInstall = PluginInstallResult::updated(QStringLiteral("2.3.0"), QStringLiteral("2.4.1"));
    s.pluginOut = QStringLiteral("~/Pictures/Vorbel_OUT");
    s.loginItem = true;
    s.deviceName = QStringLiteral("studio-laptop");
    s.deviceId = QStringLiteral("mac2-0123456789abcdef");
    return s;
}

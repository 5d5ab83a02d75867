#include "ui/window/SettingsPageSnapshot.h"

#include "core/VersionInfo.h"

bool SettingsPageSnapshot::pluginRestartNeeded() const
{
    return pluginInstalled && pluginRunning && VersionInfo::compare(*pluginRunning, *pluginInstalled) != 0;
}

QStringList SettingsPageSnapshot::demoStates()
{
    return {QStringLiteral("fresh"), QStringLiteral("studio"), QStringLiteral("plugin-mismatch")};
}

SettingsPageSnapshot SettingsPageSnapshot::demo(const QString& state)
{
    SettingsPageSnapshot s;
    s.webURL = QStringLiteral("https://gallery.example.com");
    s.modulesPath = QStringLiteral("/home/user/.local/share/Adobe/Lightroom/Modules");
    s.modulesShown = QStringLiteral("~/.local/share/Adobe/Lightroom/Modules");
    s.version = QStringLiteral("1.0.0 (1)");
    s.loginItem = false;
    s.pluginText = QStringLiteral("ยังไม่ตรวจ");
    if (state == QLatin1String("fresh"))
        return s;
    s.studioName = QStringLiteral("สตูดิโอแสงทอง");
    s.studioStatus = StudioStatus::active;
    s.cloud = Health::State::ok;
    s.storageText = QStringLiteral("12.4 GB / 50 GB");
    s.plugin = Health::State::ok;
    s.pluginText = QStringLiteral("ปลั๊กอินเฝ้าโฟลเดอร์อยู่ · ล่าสุด 2 นาทีที่แล้ว");
    s.pluginInstalled = QStringLiteral("2.4.1");
    s.pluginRunning = state == QLatin1String("plugin-mismatch") ? QStringLiteral("2.3.0") : QStringLiteral("2.4.1");
    s.pluginOut = QStringLiteral("~/Pictures/Vorbel_OUT");
    s.loginItem = true;
    s.deviceName = QStringLiteral("studio-laptop");
    s.deviceId = QStringLiteral("mac2-0123456789abcdef");
    return s;
}

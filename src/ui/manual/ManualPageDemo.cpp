/*
 * Turns a state name into a sample page by filling a fresh navigation state and made-up server
 * values, then running them through the same adapter that takes live ones. The sample pages
 * therefore follow the adapter's rules for links, neighbours and search results.
 */
#include "ui/manual/ManualPageSnapshot.h"

#include "cameras/FTPPageInputs.h"
#include "core/UIState.h"
#include "platform/SettingsStore.h"
#include "ui/manual/ManualPageAdapter.h"

// Sample pages for the picture gallery; nothing here reaches a real installation.

QStringList ManualPageSnapshot::demoStates()
{
    // Apart from the names demo() handles by themselves, the part of a name before a dash is used
    // as a topic id, so a new entry must follow that form or get its own branch.
    return {QStringLiteral("toc"),   QStringLiteral("search"),     QStringLiteral("empty"),
            QStringLiteral("before"), QStringLiteral("ftp"),       QStringLiteral("ftpcam"),
            QStringLiteral("ftpcam-off"), QStringLiteral("ftplr"), QStringLiteral("status"),
            QStringLiteral("fix"),   QStringLiteral("noupload"),   QStringLiteral("about")};
}

ManualPageSnapshot ManualPageSnapshot::demo(const QString& state)
{
    UIState ui(nullptr);
    if (state == QLatin1String("search")) {
        ui.setManualQuery(QStringLiteral("พอร์ต"));
        ui.setManualTopic(QStringLiteral("ftpcam"));
    } else if (state == QLatin1String("empty")) {
        ui.setManualQuery(QStringLiteral("ซูมเลนส์"));
        ui.setManualTopic(QStringLiteral("day"));
    } else if (state == QLatin1String("fix") || state == QLatin1String("noupload")) {
        ui.setManualTopic(QStringLiteral("fix"));
        // Both names show the "fix" topic and differ in the question that is open.
        ui.setManualFAQ(state == QLatin1String("fix") ? QStringLiteral("captive") : QStringLiteral("noupload"));
    } else if (state != QLatin1String("toc")) {
        // Cuts at the first dash: "ftpcam-off" gives "ftpcam", and "about" stays whole. "toc" is
        // left out and keeps the topic a new state starts with.
        ui.setManualTopic(state.section(QLatin1Char('-'), 0, 0));
    }

    FTPServerView ftp;
    ftp.enabled = state != QLatin1String("ftpcam-off");
    // With the server off, ports and addresses keep their defaults, while the user name and
    // password below are set in both cases.
    if (ftp.enabled) {
        ftp.listeningPorts = {21, 2121};
        ftp.primaryIP = QStringLiteral("192.168.1.23");
        ftp.subnetPrefix = QStringLiteral("192.168.1.");
    }
    ftp.username = QStringLiteral("vorbel");
    ftp.password = QStringLiteral("k7Qm2xPa");
    const SettingsStore defaults{QString()};
    // As this system's build reads it: it carries no Lightroom plug-in.
    return ManualPageAdapter::make(ui, ManualFTPLive::make(ftp, false), defaults, false);
}

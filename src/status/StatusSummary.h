#pragma once

#include "core/Tab.h"
#include "platform/LightLevel.h"
#include "platform/Tint.h"
#include "status/AlertKind.h"
#include "status/EngineView.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct FTPServerView;

// The one traffic-light line that says whether photos are flowing and, if
// not, the single most important thing to do.
struct StatusSummary {
    LightLevel level = LightLevel::ok;
    QString title;
    QString fix;        // may be empty
    bool alarm = false; // the line comes from active alarms
    bool calm = false;  // shown in its neutral form
    std::optional<Tab> page = {}; // the page that shows more, offered as the way there

    Tint color() const;
    // A symbol name: "wifi.slash", "checkmark", "exclamationmark.triangle.fill" or "xmark".
    QString symbol() const;

    // Picked by a fixed priority from the active alarms (`alerts`, with the
    // alert centre's texts), the FTP receiver (none when absent) and the
    // controller. Without a carried plug-in (`pluginCarried` false) photos
    // waiting in the inbox are the photographer's program's to export: the
    // line says how many wait rather than that all is ready, and nothing of
    // the kind until the inbox is counted.
    static StatusSummary make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                              const QMap<AlertKind, AlertText>& text = {}, bool pluginCarried = true);
    // The line while photos wait in the receiver's inbox folder for the
    // photographer's own program; on the direct route, which never sends
    // what an earlier inbox route left there, they are stuck.
    static StatusSummary inboxWaiting(const FTPServerView& ftp);
    // The line, in its neutral form, while the receiver's inbox is not
    // counted yet: it says neither that photos wait nor that all is ready.
    static StatusSummary inboxUncounted();
    // The receiver's inbox folder by its name.
    static QString inboxName(const FTPServerView& ftp);

    bool operator==(const StatusSummary&) const = default;
};

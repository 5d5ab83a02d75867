#pragma once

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

    Tint color() const;
    // A symbol name: "wifi.slash", "checkmark", "exclamationmark.triangle.fill" or "xmark".
    QString symbol() const;

    // Picked by a fixed priority from the active alarms (`alerts`, with the
    // alert centre's texts), the FTP receiver (none when absent) and the
    // controller.
    static StatusSummary make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                              const QMap<AlertKind, AlertText>& text = {});

    bool operator==(const StatusSummary&) const = default;
};

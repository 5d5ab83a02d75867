#pragma once

#include "web/StudioInfo.h"

#include <optional>

// The demo studio record the previews are built with, read through the
// record's own decoder so it looks exactly like one from the web.
namespace StudioSample {

struct Args {
    QString name = QStringLiteral("สตูดิโอตัวอย่าง");
    QString contact = QStringLiteral("@demo-studio");
    StudioStatus status = StudioStatus::active;
    double usageGB = 1.8;
    qint64 jobs = 3;
    VersionState appState = VersionState::latest;
    VersionState pluginState = VersionState::latest;
    bool unlimited = false;
    std::optional<StudioDevice> device;
    std::optional<QString> pausedReason;
};

// None when the record cannot be formed (a usage that is not a finite number).
std::optional<StudioInfo> make(const Args& args);

} // namespace StudioSample

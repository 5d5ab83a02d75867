#pragma once

#include "web/UploaderState.h"

#include <QString>

#include <optional>

class WebRuntime;

// The sending page's one-line summary of the web side.
struct WebSyncInfo {
    std::optional<QString> studioName; // none while no studio record is held
    UploaderState state = UploaderState::idle;
    QString lastError;

    bool operator==(const WebSyncInfo&) const = default;

    static WebSyncInfo make(const WebRuntime& runtime);
    // "ส่งผ่านเว็บ · สตูดิโอ: <name> · <state>".
    QString line() const;
};

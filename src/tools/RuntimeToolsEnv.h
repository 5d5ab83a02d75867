#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What the runtime's tools ask the machine, so that tests can answer instead.
struct RuntimeToolsEnv {
    std::function<std::optional<bool>()> onAC;            // on mains power; none when unknown
    std::function<bool()> hasBattery;
    std::function<std::optional<bool>()> loginItem;       // none when launch at login is unavailable
    std::function<std::optional<qint64>(const QString&)> freeBytes;

    // The machine's own answers.
    static RuntimeToolsEnv live();
};

#pragma once

#include <QString>

#include <optional>

// Facts about this computer.
namespace MachineInfo {

// The machine's unique id (systemd's machine id); none, with a logged
// "not available", when the system has none. Never leave this process
// unhashed: callers derive their own identifiers from it.
std::optional<QString> uniqueId();

// The computer's host name; none when the system reports none.
std::optional<QString> computerName();

} // namespace MachineInfo

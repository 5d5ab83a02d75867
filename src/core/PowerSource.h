#pragma once

#include "platform/PowerSupplies.h"

#include <optional>

// Where the computer's power comes from, for the pre-event check.
namespace PowerSource {

// True on mains power, false on battery; none when the system does not tell.
std::optional<bool> onAC(const QList<PowerSupply>& supplies = PowerSupplies::read());
// Whether the computer has a battery of its own (peripherals' batteries do not count).
bool hasInternalBattery(const QList<PowerSupply>& supplies = PowerSupplies::read());

} // namespace PowerSource

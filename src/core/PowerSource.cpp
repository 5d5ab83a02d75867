/*
 * Works out the power state in two passes over the supplies: adapters that report an online state
 * first, then batteries by their status text. Both passes skip supplies whose scope is a device.
 */
#include "core/PowerSource.h"

#include <algorithm>

namespace {

bool isBattery(const PowerSupply& s)
{
    return s.type == QLatin1String("Battery");
}

bool ofThisComputer(const PowerSupply& s)
{
    // An empty or unfamiliar scope counts as the computer's own.
    return s.scope != QLatin1String("Device");
}

} // namespace

namespace PowerSource {

std::optional<bool> onAC(const QList<PowerSupply>& supplies)
{
    // An adapter that says whether it is online decides.
    bool anyAdapter = false;
    for (const PowerSupply& s : supplies) {
        if (isBattery(s) || !ofThisComputer(s) || !s.online)
            continue;
        if (*s.online)
            return true;
        // Keep looking: one offline and one online adapter still give true.
        anyAdapter = true;
    }
    if (anyAdapter)
        return false;
    // Otherwise the computer's batteries tell by whether they discharge.
    std::optional<bool> result;
    for (const PowerSupply& s : supplies) {
        if (!isBattery(s) || !ofThisComputer(s) || s.status.isEmpty() || s.status == QLatin1String("Unknown"))
            continue;
        if (s.status == QLatin1String("Discharging"))
            return false;
        // "Full" or "Charging" counts as mains, yet a later discharging battery still gives false.
        result = true;
    }
    return result;
}

bool hasInternalBattery(const QList<PowerSupply>& supplies)
{
    return std::any_of(supplies.begin(), supplies.end(), [](const PowerSupply& s) { return isBattery(s) && ofThisComputer(s); });
}

} // namespace PowerSource

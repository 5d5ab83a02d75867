/*
 * Checks how a list of power supplies is judged, both for running on mains and for having a
 * built-in battery. An empty answer from onAC means the supplies do not tell.
 */
#include "core/PowerSource.h"

#include <gtest/gtest.h>

namespace {

PowerSupply adapter(std::optional<bool> online, QString type = "Mains")
{
    return {"AC", type, "", online, ""};
}

PowerSupply battery(QString status, QString scope = "")
{
    return {"BAT0", "Battery", scope, std::nullopt, status};
}

TEST(PowerSource, OnMainsOrBattery)
{
    // One online adapter is enough, even beside an offline one. Without adapters the battery
    // status decides: "Discharging" gives false, "Full" gives true and "Unknown" gives no answer.
    // A battery of scope "Device" counts for neither question.
    const struct {
        const char* what;
        QList<PowerSupply> supplies;
        std::optional<bool> onAC;
        bool internalBattery;
    } cases[] = {
        {"desktop without supplies", {}, std::nullopt, false},
        {"laptop plugged in", {adapter(true), battery("Charging")}, true, true},
        {"laptop unplugged", {adapter(false), battery("Discharging")}, false, true},
        {"USB-C adapter online", {adapter(false), adapter(true, "USB"), battery("Full")}, true, true},
        {"battery only, discharging", {battery("Discharging")}, false, true},
        {"battery only, full", {battery("Full")}, true, true},
        {"battery only, status unknown", {battery("Unknown")}, std::nullopt, true},
        {"desktop with a wireless mouse", {battery("Discharging", "Device")}, std::nullopt, false},
        {"desktop with a UPS", {adapter(true, "UPS")}, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerSource::onAC(c.supplies), c.onAC) << c.what;
        EXPECT_EQ(PowerSource::hasInternalBattery(c.supplies), c.internalBattery) << c.what;
    }
}

} // namespace

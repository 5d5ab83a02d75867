/*
 * Builds a folder like the kernel's, with one subfolder per supply and one file per attribute, and
 * checks the list read from it.
 */
#include "platform/PowerSupplies.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerSupplies, ReadsTheKernelsDescriptions)
{
    testsupport::TempHome home;
    home.write("ps/AC/type", "Mains\n");
    home.write("ps/AC/online", "1\n");
    home.write("ps/BAT0/type", "Battery\n");
    home.write("ps/BAT0/status", "Charging\n");
    home.write("ps/BAT0/scope", "System\n");
    home.write("ps/hidpp_battery_0/type", "Battery\n");
    home.write("ps/hidpp_battery_0/scope", "Device\n");
    const QList<PowerSupply> s = PowerSupplies::read(home.path() + "/ps");
    ASSERT_EQ(s.size(), 3);
    // A missing scope or status reads as empty text, but a missing online file gives no value
    // rather than false. Line ends are trimmed.
    EXPECT_EQ(s[0], (PowerSupply{"AC", "Mains", "", true, ""}));
    EXPECT_EQ(s[1], (PowerSupply{"BAT0", "Battery", "System", std::nullopt, "Charging"}));
    EXPECT_EQ(s[2].scope, "Device");
    EXPECT_TRUE(PowerSupplies::read(home.path() + "/none").isEmpty());
}

} // namespace

/*
 * Checks that ids derived for an app repeat for the same inputs, change with either input and have
 * UUID form, and that the device services can be called with no host set up.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace Engine {
namespace {

TEST(DeviceTest, AppSpecificIdsAreStablePerAppAndHideTheMachineId) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const std::string id = Device::AppSpecificId(machineId, "com.plinkaroo.game");
    EXPECT_EQ(Device::AppSpecificId(machineId, "com.plinkaroo.game"), id);
    EXPECT_NE(Device::AppSpecificId(machineId, "org.example.other"), id);
    EXPECT_NE(Device::AppSpecificId("fedcba9876543210fedcba9876543210", "com.plinkaroo.game"), id);
    // Even the first eight digits, "01234567", must not show up, since they would fit whole into
    // the first UUID group.
    EXPECT_EQ(id.find(machineId.substr(0, 8)), std::string::npos);
    // UUID form: 8-4-4-4-12 hexadecimal digits.
    ASSERT_EQ(id.size(), 36u);
    // Dashes follow 8, 4, 4 and 4 digits, hence indexes 8, 13, 18 and 23.
    for (size_t i = 0; i < id.size(); ++i)
        EXPECT_TRUE(i == 8 || i == 13 || i == 18 || i == 23 ? id[i] == '-' : std::isxdigit(id[i]) != 0) << i;
}

TEST(DeviceTest, WithoutHostServicesNothingHappens) {
    EXPECT_FALSE(Device::GetUrlOpener().Open("https://example.org"));
    Device::GetHaptics().Vibrate({0, 100}, -1);
    Device::GetHaptics().Cancel();
    EXPECT_EQ(Device::GetMachine().SystemName().empty(), false);
}

} // namespace
} // namespace Engine

/*
 * Checks the reported platform and device model, first as detected and then under overrides.
 * Overrides stay in force across calls until cleared with nullopt, so the test that sets them also
 * removes them, or later tests in the same process would see the pretended device.
 */
#include "engine/PlatformInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

TEST(PlatformInfoTest, TheDesktopIsTheLinuxPlayerWithAModelName) {
    EXPECT_EQ(PlatformInfo::Platform(), RuntimePlatform::LinuxPlayer);
    // The model varies by machine, so only its limits are checked: not empty, one line, at most
    // 256 bytes.
    const std::string model = PlatformInfo::DeviceModel();
    EXPECT_FALSE(model.empty());
    EXPECT_EQ(model.find('\n'), std::string::npos);
    EXPECT_LE(model.size(), 256u);
}

TEST(PlatformInfoTest, OverridesPretendToBeAnotherDevice) {
    PlatformInfo::SetPlatformOverride(RuntimePlatform::Android);
    PlatformInfo::SetDeviceModelOverride("Test Tablet 7");
    EXPECT_EQ(PlatformInfo::Platform(), RuntimePlatform::Android);
    EXPECT_EQ(PlatformInfo::DeviceModel(), "Test Tablet 7");
    PlatformInfo::SetPlatformOverride(std::nullopt);
    PlatformInfo::SetDeviceModelOverride(std::nullopt);
    EXPECT_EQ(PlatformInfo::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_NE(PlatformInfo::DeviceModel(), "Test Tablet 7");
}

TEST(PlatformInfoTest, NamesAreTheEnginesSpelling) {
    // STREQ compares the characters; plain EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(PlatformInfo::Name(RuntimePlatform::Editor), "Editor");
    EXPECT_STREQ(PlatformInfo::Name(RuntimePlatform::Android), "Android");
    EXPECT_STREQ(PlatformInfo::Name(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
    EXPECT_STREQ(PlatformInfo::Name(RuntimePlatform::LinuxPlayer), "LinuxPlayer");
}

}  // namespace
}  // namespace vp

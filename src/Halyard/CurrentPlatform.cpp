#include "Halyard/CurrentPlatform.h"

#include "engine/Log.h"
#include "engine/PlatformInfo.h"

namespace vp {

CurrentPlatform& CurrentPlatform::instance() {
    static CurrentPlatform current;
    return current;
}

CurrentPlatform::CurrentPlatform() : platform_(Decide()) {}

std::string CurrentPlatform::Decide() {
    switch (PlatformInfo::Platform()) {
        case RuntimePlatform::Editor:
            return std::string(EDITOR);
        case RuntimePlatform::IPhonePlayer:
            return std::string(IOS);
        case RuntimePlatform::Android:
            // Fire OS devices report a model text with "Amazon" in it; the test is ordinal
            // and case-sensitive.
            return std::string(
                PlatformInfo::DeviceModel().find("Amazon") != std::string::npos ? FIREOS : ANDROID);
        default:
            Log::Warning("Unsupported platform: " + PlatformInfo::DeviceModel());
            return std::string(EDITOR);
    }
}

void CurrentPlatform::SetPlatformToFireOS() {
    platform_ = std::string(FIREOS);
}

void CurrentPlatform::Redecide() {
    platform_ = Decide();
}

}  // namespace vp

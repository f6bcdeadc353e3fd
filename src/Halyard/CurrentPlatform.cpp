#include "Halyard/CurrentPlatform.h"

#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/PlatformInfo.h"

namespace vp {

CurrentPlatform& CurrentPlatform::instance() {
    return EngineContext::Current().Get<CurrentPlatform>();
}

CurrentPlatform::CurrentPlatform() {
    Decide();
}

void CurrentPlatform::Decide() {
    desktopPlayer_ = false;
    switch (PlatformInfo::Platform()) {
        case RuntimePlatform::Editor:
            platform_ = std::string(EDITOR);
            return;
        case RuntimePlatform::IPhonePlayer:
            platform_ = std::string(IOS);
            return;
        case RuntimePlatform::Android:
            // Fire OS devices report a model text with "Amazon" in it; the test is ordinal
            // and case-sensitive.
            platform_ = std::string(
                PlatformInfo::DeviceModel().find("Amazon") != std::string::npos ? FIREOS : ANDROID);
            return;
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
            desktopPlayer_ = true;
            break;
    }
    // The desktop always lands here: a line for the log, not for the player.
    Log::Detail(LogLevel::Warning, "Unsupported platform: " + PlatformInfo::DeviceModel());
    platform_ = std::string(EDITOR);
}

void CurrentPlatform::SetPlatformToFireOS() {
    platform_ = std::string(FIREOS);
}

void CurrentPlatform::Redecide() {
    Decide();
}

}  // namespace vp

#include "engine/PlatformInfo.h"

namespace vp {

namespace {
std::optional<RuntimePlatform>& PlatformOverride() {
    static std::optional<RuntimePlatform> o;
    return o;
}
std::optional<std::string>& ModelOverride() {
    static std::optional<std::string> o;
    return o;
}
}  // namespace

RuntimePlatform PlatformInfo::Platform() {
    if (PlatformOverride()) return *PlatformOverride();
#if defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::Editor;
#endif
}

std::string PlatformInfo::DeviceModel() {
    return ModelOverride().value_or("Desktop PC");
}
void PlatformInfo::SetPlatformOverride(std::optional<RuntimePlatform> p) {
    PlatformOverride() = p;
}
void PlatformInfo::SetDeviceModelOverride(std::optional<std::string> m) {
    ModelOverride() = m;
}

}  // namespace vp

#pragma once

#include <optional>
#include <string>

namespace vp {

// The runtime platform the engine reports, and the device model text.
enum class RuntimePlatform { Editor, Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class PlatformInfo {
  public:
    static RuntimePlatform Platform();
    static std::string DeviceModel();
    // Tests and settings may pretend to be another platform or device.
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);
    static void SetDeviceModelOverride(std::optional<std::string> model);
};

}  // namespace vp

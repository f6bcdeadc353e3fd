#pragma once

#include <optional>
#include <string>

namespace vp {

// The runtime platform the engine reports, and the device model text.
enum class RuntimePlatform { Editor, Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class PlatformInfo {
  public:
    // On the desktop: the Linux (Windows, macOS) desktop player.
    static RuntimePlatform Platform();
    // The machine's model: on Linux the firmware's product name (/sys/class/dmi/id/product_name,
    // or the device tree's model on boards without DMI), "Desktop PC" when none is given.
    static std::string DeviceModel();
    // Tests and settings may pretend to be another platform or device (nullopt: the real one).
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);
    static void SetDeviceModelOverride(std::optional<std::string> model);
    // The platform's name as the engine spells it: "LinuxPlayer", "Android", "IPhonePlayer", ...
    static const char* Name(RuntimePlatform platform);
};

}  // namespace vp

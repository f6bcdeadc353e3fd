#pragma once

#include <string>
#include <string_view>

namespace vp {

class EngineContext;

// The platform id that selects per-platform values and handlers everywhere in the framework.
// Decided once, when first used, from the engine's runtime platform and device model.
class CurrentPlatform {
  public:
    static constexpr std::string_view EDITOR = "Editor";
    static constexpr std::string_view IOS = "iOS";
    static constexpr std::string_view ANDROID = "Android";
    static constexpr std::string_view FIREOS = "FireOS";

    static CurrentPlatform& instance();

    const std::string& platform() const { return platform_; }
    void SetPlatformToFireOS();
    // Whether the program runs as a desktop player (Linux, Windows, macOS). A desktop has no
    // platform id of its own and reads as the editor, but unlike the editor it has a working
    // local-notification service (the desktop stand-in).
    bool IsDesktopPlayer() const { return desktopPlayer_; }

    // Decides again from the engine's queries (tests and tools that pretend to be another
    // device before the framework starts).
    void Redecide();

  private:
    // Each engine context makes its own.
    friend class EngineContext;
    CurrentPlatform();
    void Decide();

    std::string platform_;
    bool desktopPlayer_ = false;
};

}  // namespace vp

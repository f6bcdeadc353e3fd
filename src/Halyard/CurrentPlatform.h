#pragma once

#include <string>
#include <string_view>

namespace vp {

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

    // Decides again from the engine's queries (tests and tools that pretend to be another
    // device before the framework starts).
    void Redecide();

  private:
    CurrentPlatform();
    static std::string Decide();

    std::string platform_;
};

}  // namespace vp

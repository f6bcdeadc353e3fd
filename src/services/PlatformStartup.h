#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/StandInSettings.h"

namespace vp {

class Element;
class Engine;

namespace services {

// What the framework's start-up asks of the platform under the game: to take the platform's
// sections of the configuration, to place its own objects beside the start-up component, and
// to make the analytics SDKs' objects when analytics starts with a provider that uses them.
class PlatformStartup {
  public:
    static constexpr const char* kName = "platform start-up";

    using NameOfToken = std::function<std::string(std::string_view token)>;

    virtual ~PlatformStartup() = default;
    // The stand-ins' answers; the first start-up of a process only.
    virtual void Configure(const StandInSettings& desktop, const SocialStandInOptions& social) = 0;
    // The platform's objects that run beside the start-up component, made below holder unless
    // the screen already places them.
    virtual void CreateSupportObjects(Engine& engine, Element& holder) = 0;
    virtual void CreateGameStats(const std::string& gameKey, const std::string& secretKey) = 0;
    virtual void CreateAttribution() = 0;
    // How the platform names an analytics event token where it writes events down.
    virtual void NameTokensWith(NameOfToken lookup) = 0;
};

}  // namespace services
}  // namespace vp

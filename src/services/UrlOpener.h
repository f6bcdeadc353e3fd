#pragma once

#include <string_view>

namespace vp::services {

// The system's URL opener: web pages, store pages and mail links.
class UrlOpener {
  public:
    static constexpr const char* kName = "URL opener";

    virtual ~UrlOpener() = default;
    // Opens the link. false when it is refused or nothing could open it; the game goes on
    // either way.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace vp::services

#pragma once

#include <optional>

namespace vp {

// Network reachability as the framework asks for it. Tests and settings may force an answer.
class Network {
  public:
    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace vp

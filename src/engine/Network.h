#pragma once

#include <optional>

namespace vp {

// How the device reaches the network, as the engine reports it (carrier data is a phone's).
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Network reachability as the framework asks for it. On the desktop the network is reachable
// when some interface other than loopback is up and running with an address (a local area
// network, then). The answer is looked up at most once a second. Tests and settings may force
// an answer.
class Network {
  public:
    static bool IsReachable();
    static NetworkReachability Reachability();
    // nullopt: ask the system again.
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace vp

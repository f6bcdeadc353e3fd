/*
 * Answers whether the machine has a network, from a forced answer if one is set, else from a scan
 * of the system's interfaces. IsReachable keeps the scan's result for a second; Reachability
 * builds on it and takes no lock itself, since the mutex is not recursive.
 */
#include "engine/Network.h"
#include "engine/EngineContext.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <mutex>

namespace vp {

namespace {

struct NetworkState {
    std::mutex mutex;
    std::optional<bool> override;
    std::optional<bool> cached;
    std::chrono::steady_clock::time_point checkedAt;
};

NetworkState& State() {
    return EngineContext::Current().Get<NetworkState>();
}

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as no network, and IsReachable caches that answer like a real one.
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        if (i->ifa_addr == nullptr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    ::freeifaddrs(list);
    return up;
}

}  // namespace

bool Network::IsReachable() {
    NetworkState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.override) return *s.override;
    const auto now = std::chrono::steady_clock::now();
    // The steady clock keeps changes of the system time from stretching or shortening the second.
    if (!s.cached || now - s.checkedAt >= std::chrono::seconds(1)) {
        s.cached = AnyInterfaceUp();
        s.checkedAt = now;
    }
    return *s.cached;
}

NetworkReachability Network::Reachability() {
    return IsReachable() ? NetworkReachability::ViaLocalAreaNetwork
                         : NetworkReachability::NotReachable;
}

void Network::SetOverride(std::optional<bool> reachable) {
    NetworkState& s = State();
    std::lock_guard lock(s.mutex);
    s.override = reachable;
    // Without this, lifting an override could bring back an answer found before it was set.
    s.cached.reset();
}

}  // namespace vp

#include "engine/Network.h"

namespace vp {

namespace {
std::optional<bool>& Override() {
    static std::optional<bool> o;
    return o;
}
}  // namespace

bool Network::IsReachable() {
    return Override().value_or(true);
}
void Network::SetOverride(std::optional<bool> reachable) {
    Override() = reachable;
}

}  // namespace vp

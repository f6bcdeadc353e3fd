#include "engine/Network.h"

#include <gtest/gtest.h>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

TEST(NetworkTest, AnOverrideDecidesUntilCleared) {
    Network::SetOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    Network::SetOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    EXPECT_EQ(Network::Reachability(), NetworkReachability::ViaLocalAreaNetwork);
    Network::SetOverride(std::nullopt);
    // The real answer depends on the machine; it must come quickly and agree with itself.
    const bool real = Network::IsReachable();
    EXPECT_EQ(Network::Reachability() != NetworkReachability::NotReachable, real);
}

}  // namespace
}  // namespace vp

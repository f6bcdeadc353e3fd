#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

// The whole flow of a new player, as `vpoker script` plays it: first launch, the gift, a
// rewarded video, the social bonus, a game visit and back. Then a second launch of the same
// install waits on the start screen with the bankroll kept.
TEST(NewPlayerScript, PlaysThroughAndTheNextLaunchKeepsTheBankroll) {
    test::TempDir dir;
    const std::string data = " --data-dir '" + dir.Path().string() + "'";
    auto r = RunCommand(Vpoker() + " script '" VPOKER_TEST_DATA "/scripts/new_player.json'" + data +
                        " --json 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out)["ok"], true);

    const std::string second = (dir.Path() / "second.json").string();
    test::WriteFile(second, R"([{"screen": "startScreen"}, {"frames": 3},
        {"expect": {"screen": "startScreen"}},
        {"press": "StartButton"}, {"frames": 2},
        {"expect": {"element": "CashBar/CashText", "text": "$30.50"}}])");
    r = RunCommand(Vpoker() + " script '" + second + "'" + data + " 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("step 3: expect {\"screen\":\"startScreen\"}: ok"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("$30.50\"}: ok"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vp

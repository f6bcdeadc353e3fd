// The game screen after a run that died holding a dealt hand: the same five cards come back at
// the same bet, the stake is taken once, and the round plays on as any other.
#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "game/GameRound.h"
#include "support/GameScreen.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

class ResumeDeal : public test::GameScreenTest {
  protected:
    // What a run killed after dealing this hand at bet 3 left in the store.
    static void LeaveInterruptedDeal(const char* variant) {
        Preferences::SetString("coins", "1985");
        Preferences::SetString(GameRound::kRoundInPlayKey,
                               nlohmann::json{{"stake", 15},
                                              {"variant", variant},
                                              {"bet", 3},
                                              {"coinsPerBet", 5},
                                              {"hand", {"Ah", "Kh", "Qh", "Jh", "3c"}}}
                                   .dump());
    }
};

TEST_F(ResumeDeal, TheSameHandComesBackAtTheSameBetWithTheStakeTakenOnce) {
    LeaveInterruptedDeal("PTJacksOrBetter");
    test::LogCapture log;
    Start("JACKS OR BETTER");
    EXPECT_EQ(log.Count("its stake of 15 coins is back in the bankroll"), 1u);
    EXPECT_TRUE(Core().hasDealed);
    EXPECT_EQ(Core().betNumber, 3);
    EXPECT_EQ(GameCore::coins, 1985);
    EXPECT_EQ(Preferences::GetString("coins"), "1985");
    Wait(0.55);
    EXPECT_EQ(Text("DealButton/Text"), "DRAW");
    for (int i = 0; i < 5; ++i) {
        const Card shown(Core().CardView(i).cardSuit, Core().CardView(i).cardValue);
        EXPECT_EQ(CardToText(shown), (std::array<const char*, 5>{"Ah", "Kh", "Qh", "Jh", "3c"}[i]));
    }
    // The record of the round is back, hand and all, until the draw settles it.
    const auto record = nlohmann::json::parse(Preferences::GetString(GameRound::kRoundInPlayKey));
    EXPECT_EQ(record["stake"], 15);
    EXPECT_EQ(record["hand"][0], "Ah");
    Hold({1, 2, 3, 4});
    DrawAndWait();
    EXPECT_FALSE(Core().hasDealed);
    EXPECT_EQ(Preferences::GetString(GameRound::kRoundInPlayKey), "");
    EXPECT_EQ(Preferences::GetString("coins"), std::to_string(1985 + Core().justWonCoins));
}

TEST_F(ResumeDeal, InAnotherVariantTheStakeOnlyComesBack) {
    LeaveInterruptedDeal("PTJacksOrBetter");
    test::LogCapture log;
    Start("DEUCES WILD");
    EXPECT_EQ(log.Count("is not dealt again"), 1u);
    EXPECT_FALSE(Core().hasDealed);
    EXPECT_EQ(Core().betNumber, 1);
    EXPECT_EQ(GameCore::coins, 2000);
    EXPECT_EQ(Preferences::GetString("coins"), "2000");
    EXPECT_EQ(Preferences::GetString(GameRound::kRoundInPlayKey), "");
}

}  // namespace
}  // namespace vp

// The game screen after a run that died holding a dealt hand, from a record of the first
// format (a stake, the variant, the bet, the coin value and the hand): the same five cards
// come back at the same bet with nothing staked anew, and the round plays on as any other. In
// another variant's table the round waits for its own.
#include <nlohmann/json.hpp>

#include "Halyard/PrefKeys.h"
#include "engine/Preferences.h"
#include "game/GameRound.h"
#include "support/GameScreen.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

class ResumeDeal : public test::GameScreenTest {
  protected:
    // What a run killed after dealing this hand at bet 3 left in the store.
    static std::string LeaveInterruptedDeal(const char* variant) {
        const std::string record = nlohmann::json{{"stake", 15},
                                                  {"variant", variant},
                                                  {"bet", 3},
                                                  {"coinsPerBet", 5},
                                                  {"hand", {"Ah", "Kh", "Qh", "Jh", "3c"}}}
                                       .dump();
        PrefKeys::coins.Set("1985");
        PrefKeys::roundInPlay.Set(record);
        return record;
    }

    std::string Shown() {
        std::array<Card, 5> cards{};
        for (int i = 0; i < 5; ++i)
            cards[i] = Card(Core().CardView(i).cardSuit, Core().CardView(i).cardValue);
        return HandToText(cards);
    }
};

TEST_F(ResumeDeal, TheSameHandComesBackAtTheSameBetWithNothingStakedAnew) {
    LeaveInterruptedDeal("PTJacksOrBetter");
    test::LogCapture log;
    Start("JACKS OR BETTER");
    EXPECT_EQ(log.Count("back in the bankroll"), 0u);
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(Core().Round().betNumber, 3);
    EXPECT_EQ(GameRound::coins, 1985);
    EXPECT_EQ(PrefKeys::coins.Get(), "1985");
    Wait(0.55);
    EXPECT_EQ(Text("DealButton/Text"), "DRAW");
    EXPECT_EQ(Shown(), "Ah Kh Qh Jh 3c");
    // The record is the round's, now with the pile the draw takes from.
    const auto record = nlohmann::json::parse(PrefKeys::roundInPlay.Get());
    EXPECT_EQ(record["stake"], 15);
    EXPECT_EQ(record["hand"][0], "Ah");
    ASSERT_EQ(record["pile"].size(), 47u);
    Hold({1, 2, 3, 4});
    DrawAndWait();
    EXPECT_EQ(CardToText(Card(Core().CardView(4).cardSuit, Core().CardView(4).cardValue)),
              record["pile"][0]);
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
    EXPECT_EQ(PrefKeys::coins.Get(), std::to_string(1985 + Core().Round().justWonCoins));
}

TEST_F(ResumeDeal, InAnotherVariantTheRoundWaitsForItsOwnTable) {
    const std::string record = LeaveInterruptedDeal("PTJacksOrBetter");
    const std::string waitingName =
        std::string(GameRound::kWaitingRoundKeyPrefix) + "PTJacksOrBetter";
    const StringPref waiting = StringPref::Raw(waitingName);
    Start("DEUCES WILD");
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_EQ(Core().Round().betNumber, 1);
    EXPECT_EQ(GameRound::coins, 1985);
    EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
    EXPECT_EQ(Preferences::GetString(waiting), record);

    // This table's own rounds leave it alone.
    DealHand("2c 5d 9h Js 3c");
    DrawAndWait();
    Core().InstantGetCoinsFromTicker();
    const std::int64_t afterDeucesRound = GameRound::coins;
    EXPECT_EQ(Preferences::GetString(waiting), record);

    Core().ChangeCoinsPerBet(25);  // the round is paid at its own coin value
    Start("JACKS OR BETTER");
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coinsPerBet, 5);
    EXPECT_EQ(Text("CreditsButton/Text"), "5\u00a2");
    EXPECT_EQ(GameRound::coins, afterDeucesRound);
    EXPECT_EQ(Preferences::GetString(waiting), "");
    EXPECT_EQ(nlohmann::json::parse(PrefKeys::roundInPlay.Get())["stake"], 15);
    Wait(0.55);
    EXPECT_EQ(Shown(), "Ah Kh Qh Jh 3c");
}

TEST_F(ResumeDeal, AWaitingRoundThatCannotComeBackGetsItsStakeBack) {
    const std::string waitingName =
        std::string(GameRound::kWaitingRoundKeyPrefix) + "PTJacksOrBetter";
    const StringPref waiting = StringPref::Raw(waitingName);
    // A second round of a variant whose round waits already (only a damaged store has it).
    const std::string record = LeaveInterruptedDeal("PTJacksOrBetter");
    Preferences::SetString(waiting, record);
    Start("DEUCES WILD");
    EXPECT_EQ(GameRound::coins, 2000);
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
    EXPECT_EQ(Preferences::GetString(waiting), record);

    // A waiting stake without its cards.
    Preferences::SetString(waiting, R"({"stake":15})");
    test::LogCapture log;
    Start("JACKS OR BETTER");
    EXPECT_EQ(log.Count("its stake of 15 coins is back in the bankroll"), 1u);
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_EQ(PrefKeys::coins.Get(), "2015");
    EXPECT_EQ(Preferences::GetString(waiting), "");
}

}  // namespace
}  // namespace vp

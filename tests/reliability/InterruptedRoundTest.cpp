// What the store holds at every moment of a round, and what the next start makes of it when
// the program dies at that moment: the stake and the record of the round are written
// together, a payout is banked as a whole when it is made, and an interrupted round gets its
// stake back (a deal is also dealt again by the game screen).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameRound.h"
#include "support/HandHelpers.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

class InterruptedRound : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::OpenInMemory();
        Preferences::SetString("coins", "2000");
        GameRound::CurrentPaytable = test::Variant("JACKS OR BETTER");
        GameRound::LoadBankroll();
        Random::Seed(3);
        round = std::make_unique<GameRound>();
        round->RefillDeck(*GameRound::CurrentPaytable->deck);
    }
    void TearDown() override {
        round.reset();
        GameRound::ResumableRound.reset();
        GameRound::CurrentPaytable.reset();
    }

    // The program dies here: nothing of this run survives but the store; the next run reads
    // it back. Returns the bankroll it starts with.
    std::int64_t Restart() {
        round.reset();  // (a killed process would not even bank the ticker in memory)
        GameRound::coins = -1;
        GameRound::unbankedCoins = 0;
        GameRound::LoadBankroll();
        return GameRound::coins;
    }

    std::string Record() { return Preferences::GetString(GameRound::kRoundInPlayKey); }

    void DealHand(std::string_view text, int bet) {
        round->betNumber = bet;
        round->ReduceCoins(round->Stake());
        round->hand = test::Hand(*GameRound::CurrentPaytable, text);
        round->RecordDealtHand();
    }

    std::unique_ptr<GameRound> round;
};

TEST_F(InterruptedRound, ADealKilledBeforeItsPayoutIsRefundedAndKeptForADealAgain) {
    DealHand("Ah Kd 7c 7s 2h", 5);
    EXPECT_EQ(Preferences::GetString("coins"), "1975");
    const auto record = nlohmann::json::parse(Record());
    EXPECT_EQ(record["stake"], 25);
    EXPECT_EQ(record["hand"], nlohmann::json({"Ah", "Kd", "7c", "7s", "2h"}));

    test::LogCapture log;
    EXPECT_EQ(Restart(), 2000);
    EXPECT_EQ(Preferences::GetString("coins"), "2000");
    EXPECT_EQ(Record(), "");
    EXPECT_EQ(log.Count("its stake of 25 coins is back in the bankroll"), 1u);
    ASSERT_TRUE(GameRound::ResumableRound.has_value());
    EXPECT_EQ(GameRound::ResumableRound->variant, "PTJacksOrBetter");
    EXPECT_EQ(GameRound::ResumableRound->bet, 5);
    EXPECT_EQ(GameRound::ResumableRound->cards[3], "7s");

    // Only once: a second start finds nothing to give back.
    EXPECT_EQ(Restart(), 2000);
    EXPECT_FALSE(GameRound::ResumableRound.has_value());
}

TEST_F(InterruptedRound, AStakeTakenBeforeTheCardsAreKnownIsOnlyRefunded) {
    round->betNumber = 2;
    round->ReduceCoins(round->Stake());
    EXPECT_EQ(Restart(), 2000);
    EXPECT_FALSE(GameRound::ResumableRound.has_value());
}

TEST_F(InterruptedRound, APayoutIsBankedWholeTheMomentItIsMadeAndTheRoundSettled) {
    DealHand("Ah Ad 7c 7s 2h", 1);
    round->hand =
        test::Hand(*GameRound::CurrentPaytable, "Ah Ad 7c 7s 7h");  // a full house: 8 credits
    const HandResult paid = round->EvaluateHand(true);
    ASSERT_EQ(paid.won, 40);
    EXPECT_EQ(Record(), "");
    EXPECT_EQ(Preferences::GetString("coins"), "2035");
    // The ticker moves a few credits in, then the program dies: the store had it all.
    round->StepCoinTicker(0.05f);
    round->StepCoinTicker(0.05f);
    EXPECT_EQ(GameRound::coins, 2005);
    EXPECT_EQ(Preferences::GetString("coins"), "2035");
    EXPECT_EQ(Restart(), 2035);
    EXPECT_FALSE(GameRound::ResumableRound.has_value());
}

TEST_F(InterruptedRound, ALosingHandSettlesTheRoundWithNothingBack) {
    DealHand("2c 5d 9h Js 3c", 3);
    const HandResult lost = round->EvaluateHand(true);
    EXPECT_FALSE(lost.paying);
    EXPECT_EQ(Record(), "");
    EXPECT_EQ(Restart(), 1985);
}

TEST_F(InterruptedRound, ADoubleUpKilledBeforeThePickGivesItsStakeBack) {
    DealHand("Ah Ad 7c 7s 7h", 1);
    round->EvaluateHand(true);
    round->InstantGetCoinsFromTicker();
    ASSERT_EQ(GameRound::coins, 2035);
    round->ReduceCoins(round->justWonCoins);  // the double-up's stake
    EXPECT_EQ(Preferences::GetString("coins"), "1995");
    EXPECT_EQ(Restart(), 2035);
    EXPECT_FALSE(GameRound::ResumableRound.has_value());

    // Settled by each outcome: a loss keeps the stake, a win pays double at once.
    round = std::make_unique<GameRound>();
    round->justWonCoins = 45;
    round->ReduceCoins(45);
    GameRound::SettleRound();
    EXPECT_EQ(Restart(), 1990);
    round = std::make_unique<GameRound>();
    round->ReduceCoins(45);
    round->AddCoins(90);
    EXPECT_EQ(Restart(), 2035);
}

TEST_F(InterruptedRound, CoinsPaidDuringTheRoundStayWhenItsStakeComesBack) {
    DealHand("Ah Kd 7c 7s 2h", 5);
    // The gift popup pays while the hand is held.
    GameRound::coins += 500;
    GameRound::SaveCoins();
    EXPECT_EQ(Restart(), 2500);
}

TEST_F(InterruptedRound, AGameScreenLeftWhileTheTickerRunsBanksItInMemoryToo) {
    DealHand("Ah Ad 7c 7s 7h", 1);
    round->EvaluateHand(true);
    round->StepCoinTicker(0.05f);
    round.reset();
    EXPECT_EQ(GameRound::coins, 2035);
    EXPECT_EQ(GameRound::unbankedCoins, 0);
    GameRound::SaveCoins();
    EXPECT_EQ(Preferences::GetString("coins"), "2035");
}

}  // namespace
}  // namespace vp

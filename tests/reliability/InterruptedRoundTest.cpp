// What the store holds at every moment of a round, and what the next start makes of it when
// the program dies at that moment: the stake and the record of the round are written
// together, a payout is banked as a whole when it is made, and an interrupted round keeps its
// stake on the table for the game screen to put it back (only a round that cannot be put back
// gets its stake back).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Halyard/PrefKeys.h"
#include "cards/CardText.h"
#include "cards/Deck.h"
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
        PrefKeys::coins.Set("2000");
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

    std::string Record() { return PrefKeys::roundInPlay.Get(); }

    void DealHand(std::string_view text, int bet) {
        round->betNumber = bet;
        round->hand = test::Hand(*GameRound::CurrentPaytable, text);
        round->RemoveFromDeck(round->hand);
        round->ReduceCoins(round->Stake(), round->DealtRound());
    }

    std::unique_ptr<GameRound> round;
};

TEST_F(InterruptedRound, ADealKilledBeforeItsPayoutKeepsItsStakeOnTheTable) {
    DealHand("Ah Kd 7c 7s 2h", 5);
    round->RecordHolds({0, 0, 1, 1, 0});
    EXPECT_EQ(PrefKeys::coins.Get(), "1975");
    const auto record = nlohmann::json::parse(Record());
    EXPECT_EQ(record["stake"], 25);
    EXPECT_EQ(record["hand"], nlohmann::json({"Ah", "Kd", "7c", "7s", "2h"}));
    EXPECT_EQ(record["holds"], nlohmann::json({0, 0, 1, 1, 0}));
    EXPECT_EQ(record["pile"].size(), 47u);
    const std::vector<Card> pile = round->deck;

    // Every start finds the round as it was: nothing given back, nothing taken again.
    for (int start = 0; start < 2; ++start) {
        test::LogCapture log;
        EXPECT_EQ(Restart(), 1975);
        EXPECT_EQ(PrefKeys::coins.Get(), "1975");
        EXPECT_EQ(Record(), record.dump());
        EXPECT_EQ(log.Count("back in the bankroll"), 0u);
        ASSERT_TRUE(GameRound::ResumableRound.has_value());
        const RoundRecord& kept = *GameRound::ResumableRound;
        EXPECT_EQ(kept.kind, RoundRecord::Kind::Deal);
        EXPECT_EQ(kept.variant, "PTJacksOrBetter");
        EXPECT_EQ(kept.bet, 5);
        EXPECT_EQ(kept.coinsPerBet, 5);
        EXPECT_EQ(HandToText(kept.cards), "Ah Kd 7c 7s 2h");
        EXPECT_EQ((kept.holds), (std::array<int, 5>{0, 0, 1, 1, 0}));
        EXPECT_FALSE(kept.drawn);
        EXPECT_EQ(HandToText(kept.pile), HandToText(pile));
    }
}

TEST_F(InterruptedRound, ADrawAndADoubleUpAreRecordedAsTheyHappen) {
    DealHand("Ah Ad 7c 7s 2h", 1);
    round->RecordDraw({1, 1, 1, 1, 0});
    auto record = nlohmann::json::parse(Record());
    EXPECT_TRUE(record["drawn"].get<bool>());
    EXPECT_EQ(record["holds"], nlohmann::json({1, 1, 1, 1, 0}));
    // Holds cannot change once DRAW was pressed.
    round->RecordHolds({0, 0, 0, 0, 0});
    EXPECT_EQ(nlohmann::json::parse(Record())["holds"], nlohmann::json({1, 1, 1, 1, 0}));

    round->hand = test::Hand(*GameRound::CurrentPaytable, "Ah Ad 7c 7s 7h");
    round->EvaluateHand(true);
    round->InstantGetCoinsFromTicker();
    round->doubleUpCounter = 2;
    round->hand = test::Hand(*GameRound::CurrentPaytable, "9c Kd 2s 5h Qc");
    round->ReduceCoins(round->justWonCoins, round->DoubleUpRound());
    record = nlohmann::json::parse(Record());
    EXPECT_EQ(record["kind"], "doubleUp");
    EXPECT_EQ(record["stake"], 40);
    EXPECT_EQ(record["cards"], nlohmann::json({"9c", "Kd", "2s", "5h", "Qc"}));
    EXPECT_EQ(record["doubleUpCounter"], 2);

    EXPECT_EQ(Restart(), 1995);
    ASSERT_TRUE(GameRound::ResumableRound.has_value());
    EXPECT_EQ(GameRound::ResumableRound->kind, RoundRecord::Kind::DoubleUp);
    EXPECT_EQ(GameRound::ResumableRound->stake, 40);
    EXPECT_EQ(GameRound::ResumableRound->doubleUpCounter, 2);
}

// What the next start makes of records of every shape: kept for the table, refunded when only
// the stake reads, dropped when not even that does.
TEST_F(InterruptedRound, StoredRecordsAreKeptRefundedOrDroppedByWhatCanBeRead) {
    const std::string pile47 = [] {
        StandardDeck deck;
        std::string out;
        for (std::size_t i = 5; i < deck.cards.size(); ++i)
            out += std::string(out.empty() ? "" : ",") + "\"" + CardToText(deck.cards[i]) + "\"";
        return out;
    }();
    const std::string firstFive = R"("variant":"PTJacksOrBetter","bet":5,"coinsPerBet":5,)"
                                  R"("hand":["As","2s","3s","4s","5s"])";
    struct Case {
        const char* name;
        std::string record;
        std::int64_t coins;  // after the start, from 1975 stored
        bool kept;
    };
    const Case cases[] = {
        {"first format, a deal", "{\"stake\":25," + firstFive + "}", 1975, true},
        {"first format, a stake alone", R"({"stake":25})", 2000, false},
        {"this format with its pile",
         R"({"version":2,"kind":"deal","stake":25,)" + firstFive + R"(,"pile":[)" + pile47 + "]}",
         1975, true},
        {"a pile that is not the rest of the deck (the hand still counts)",
         R"({"version":2,"kind":"deal","stake":25,)" + firstFive + R"(,"pile":["As"]})", 1975,
         true},
        {"a later format", R"({"version":3,"kind":"deal","stake":25,)" + firstFive + "}", 2000,
         false},
        {"no such variant",
         R"({"version":2,"kind":"deal","stake":25,"variant":"PTNope","bet":5,"coinsPerBet":5,)"
         R"("hand":["As","2s","3s","4s","5s"]})",
         2000, false},
        {"a stake that is not its bet",
         R"({"version":2,"kind":"deal","stake":30,)" + firstFive + "}", 2005, false},
        {"a card twice",
         R"({"stake":25,"variant":"PTJacksOrBetter","bet":5,"coinsPerBet":5,)"
         R"("hand":["As","As","3s","4s","5s"]})",
         2000, false},
        {"holds that are not holds",
         R"({"version":2,"kind":"deal","stake":25,)" + firstFive + R"(,"holds":[2,0,0,0,0]})", 2000,
         false},
        {"a double-up",
         R"({"version":2,"kind":"doubleUp","stake":25,"variant":"PTDeucesWild","bet":1,)"
         R"("coinsPerBet":5,"cards":["9c","Kd","2s","5h","Qc"],"doubleUpCounter":0})",
         1975, true},
        {"a double-up with a joker",
         R"({"version":2,"kind":"doubleUp","stake":25,"variant":"PTJokerPoker","bet":1,)"
         R"("coinsPerBet":5,"cards":["9c","Kd","X","5h","Qc"],"doubleUpCounter":0})",
         2000, false},
        {"a double-up past its fifth step",
         R"({"version":2,"kind":"doubleUp","stake":25,"variant":"PTDeucesWild","bet":1,)"
         R"("coinsPerBet":5,"cards":["9c","Kd","2s","5h","Qc"],"doubleUpCounter":5})",
         2000, false},
        {"a stake past the largest bankroll", R"({"stake":18446744073709551615})", 1975, false},
        {"not a record", "[25]", 1975, false},
    };
    for (const Case& c : cases) {
        Preferences::SetStrings({{PrefKeys::coins, "1975"}, {PrefKeys::roundInPlay, c.record}});
        EXPECT_EQ(Restart(), c.coins) << c.name;
        EXPECT_EQ(GameRound::ResumableRound.has_value(), c.kept) << c.name;
        EXPECT_EQ(Record(), c.kept ? c.record : "") << c.name;
    }
}

// The game stores a stake with its cards; a stake alone (the only one some earlier runs kept)
// cannot be put back, and comes back.
TEST_F(InterruptedRound, AStakeWithoutItsCardsIsOnlyRefunded) {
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
    EXPECT_EQ(PrefKeys::coins.Get(), "2035");
    // The ticker moves a few credits in, then the program dies: the store had it all.
    round->StepCoinTicker(0.05f);
    round->StepCoinTicker(0.05f);
    EXPECT_EQ(GameRound::coins, 2005);
    EXPECT_EQ(PrefKeys::coins.Get(), "2035");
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

// A double-up's stake as earlier runs stored it, without its cards, comes back; each outcome
// settles the round.
TEST_F(InterruptedRound, ADoubleUpStakeWithoutItsCardsComesBackAndEachOutcomeSettles) {
    DealHand("Ah Ad 7c 7s 7h", 1);
    round->EvaluateHand(true);
    round->InstantGetCoinsFromTicker();
    ASSERT_EQ(GameRound::coins, 2035);
    round->ReduceCoins(round->justWonCoins);  // the double-up's stake
    EXPECT_EQ(PrefKeys::coins.Get(), "1995");
    EXPECT_EQ(Restart(), 2035);
    EXPECT_FALSE(GameRound::ResumableRound.has_value());

    // Settled by each outcome: a loss keeps the stake, a win pays double at once.
    round = std::make_unique<GameRound>();
    round->justWonCoins = 45;
    round->ReduceCoins(45);
    round->SettleRound();
    EXPECT_EQ(Restart(), 1990);
    round = std::make_unique<GameRound>();
    round->ReduceCoins(45);
    round->AddCoins(90);
    EXPECT_EQ(Restart(), 2035);
}

TEST_F(InterruptedRound, CoinsPaidDuringTheRoundStayBesideItsStake) {
    DealHand("Ah Kd 7c 7s 2h", 5);
    // The gift popup pays while the hand is held.
    GameRound::coins += 500;
    GameRound::SaveCoins();
    EXPECT_EQ(Restart(), 2475);
    EXPECT_TRUE(GameRound::ResumableRound.has_value());
}

TEST_F(InterruptedRound, AGameScreenLeftWhileTheTickerRunsBanksItInMemoryToo) {
    DealHand("Ah Ad 7c 7s 7h", 1);
    round->EvaluateHand(true);
    round->StepCoinTicker(0.05f);
    round.reset();
    EXPECT_EQ(GameRound::coins, 2035);
    EXPECT_EQ(GameRound::unbankedCoins, 0);
    GameRound::SaveCoins();
    EXPECT_EQ(PrefKeys::coins.Get(), "2035");
}

}  // namespace
}  // namespace vp

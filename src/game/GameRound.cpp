#include "game/GameRound.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "cards/CardText.h"
#include "cards/HandDetector.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/Money.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {
constexpr std::int64_t kStartingCoins = 2000;
constexpr std::int64_t kDefaultCoinsPerBet = 5;

// The last text written under "coins", so that a write of the same value is skipped: the
// store already holds it.
std::string& LastSavedCoins() {
    static std::string text;
    return text;
}

// The bankroll as the store keeps it: with the payout still ticking.
std::string BankedText() {
    return std::to_string(AddToBankroll(GameRound::coins, GameRound::unbankedCoins));
}

// The bankroll and the round record, in one transaction.
void SaveCoinsAndRound(const std::string& record) {
    std::string text = BankedText();
    Preferences::SetStrings({{"coins", text}, {GameRound::kRoundInPlayKey, record}});
    LastSavedCoins() = std::move(text);
}

// The record of an interrupted round: its stake goes back into the bankroll, and a deal with
// its hand is kept for the game screen to deal again.
void RecoverInterruptedRound(const std::string& record) {
    const nlohmann::json r = nlohmann::json::parse(record, nullptr, false);
    const nlohmann::json* stake = r.is_object() && r.contains("stake") ? &r["stake"] : nullptr;
    if (stake == nullptr || !stake->is_number_integer() || stake->get<std::int64_t>() <= 0) {
        const std::string shown = record.size() > 64 ? record.substr(0, 64) + "..." : record;
        Log::Warning("The record of the round in play \"" + shown +
                     "\" cannot be read; it is dropped and the bankroll stays as stored");
        Preferences::SetString(GameRound::kRoundInPlayKey, "");
        return;
    }
    const std::int64_t amount = stake->get<std::int64_t>();
    GameRound::coins = AddToBankroll(GameRound::coins, amount);
    SaveCoinsAndRound("");

    GameRound::InterruptedDeal deal;
    const auto text = [&r](const char* key) {
        return r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : std::string();
    };
    const auto integer = [&r](const char* key) -> std::int64_t {
        return r.contains(key) && r[key].is_number_integer() ? r[key].get<std::int64_t>() : 0;
    };
    deal.variant = text("variant");
    deal.bet = static_cast<int>(std::clamp<std::int64_t>(integer("bet"), 0, 5));
    deal.coinsPerBet = integer("coinsPerBet");
    bool whole = !deal.variant.empty() && deal.bet >= 1 && deal.coinsPerBet >= 1 &&
                 CreditsToCoins(deal.bet, deal.coinsPerBet) == amount && r.contains("hand") &&
                 r["hand"].is_array() && r["hand"].size() == 5;
    for (std::size_t i = 0; whole && i < 5; ++i) {
        whole = r["hand"][i].is_string() && r["hand"][i].get<std::string>().size() <= 2;
        if (whole) deal.cards[i] = r["hand"][i].get<std::string>();
    }
    if (whole) {
        Log::Warning("The last deal was interrupted before its payout; its stake of " +
                     std::to_string(amount) +
                     " coins is back in the bankroll, and the game screen deals its five cards "
                     "again");
        GameRound::ResumableRound = std::move(deal);
    } else {
        Log::Warning("The last round was interrupted before its payout; its stake of " +
                     std::to_string(amount) + " coins is back in the bankroll");
    }
}
}  // namespace

void GameRound::SaveCoins() {
    std::string text = BankedText();
    if (text == LastSavedCoins() && Preferences::GetString("coins") == text) return;
    Preferences::SetString("coins", text);
    LastSavedCoins() = std::move(text);
}

void GameRound::LoadBankroll() {
    if (Preferences::GetString("coins").empty()) Preferences::SetString("coins", "2000");
    const std::string stored = Preferences::GetString("coins");
    if (const auto parsed = ParseBankroll(stored)) {
        coins = *parsed;
        // Spaces around it are dropped from the store too.
        if (stored != std::to_string(coins)) Preferences::SetString("coins", std::to_string(coins));
    } else {
        // Nothing sensible can be read from it; the game goes on from a new bankroll rather
        // than stopping. The text goes to the log, cut short when long.
        const std::string shown = stored.size() > 64 ? stored.substr(0, 64) + "..." : stored;
        Log::Error("The stored bankroll \"" + shown +
                   "\" is not a number; starting again from 2000 coins");
        coins = kStartingCoins;
        Preferences::SetString("coins", std::to_string(coins));
    }
    LastSavedCoins() = std::to_string(coins);
    unbankedCoins = 0;
    ResumableRound.reset();
    if (const std::string record = Preferences::GetString(kRoundInPlayKey); !record.empty())
        RecoverInterruptedRound(record);

    const std::int32_t storedDenomination = Preferences::GetInt("coinsPerBet");
    if (storedDenomination == 0) {
        coinsPerBet = kDefaultCoinsPerBet;
    } else if (storedDenomination < 0) {
        // A negative credit would pay the player for every deal.
        Log::Error("The stored denomination " + std::to_string(storedDenomination) +
                   " is below one coin; using 5");
        coinsPerBet = kDefaultCoinsPerBet;
    } else {
        coinsPerBet = storedDenomination;
    }
}

GameRound::GameRound() {
    deck.reserve(64);
    disposeStack.reserve(8);
}

GameRound::~GameRound() {
    if (justWonCredits > 0) {
        coins = AddToBankroll(coins, unbankedCoins);
        justWonCredits = 0;
    }
    unbankedCoins = 0;
}

Paytable& GameRound::EnsurePaytable() {
    if (!CurrentPaytable) CurrentPaytable = VariantCatalogue::Create("PTJacksOrBetter");
    return *CurrentPaytable;
}

void GameRound::AddCoins(std::int64_t amount) {
    // A payout still ticking is banked first (every caller has done so already).
    if (justWonCredits > 0) coins = AddToBankroll(coins, unbankedCoins);
    justWonCoins = amount;
    coinTickerTimeCounter = 0.0f;
    justWonCredits = coinsPerBet > 0 ? amount / coinsPerBet : 0;
    unbankedCoins = CreditsToCoins(justWonCredits, coinsPerBet);
    SaveCoinsAndRound("");
}

void GameRound::ReduceCoins(std::int64_t amount) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(coins, amount, &result))
        result = amount > 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    coins = result;
    if (!Preferences::GetString(kRoundInPlayKey).empty())
        Log::Warning("A stake is taken while the round before is still in play");
    SaveCoinsAndRound(nlohmann::json{{"stake", amount}}.dump());
}

void GameRound::RecordDealtHand() const {
    const std::string record = Preferences::GetString(kRoundInPlayKey);
    nlohmann::json r = nlohmann::json::parse(record, nullptr, false);
    if (!r.is_object()) return;
    nlohmann::json cards = nlohmann::json::array();
    for (const Card& card : hand) cards.push_back(CardToText(card));
    r["variant"] = std::string(EnsurePaytable().ClassName());
    r["bet"] = betNumber;
    r["coinsPerBet"] = coinsPerBet;
    r["hand"] = std::move(cards);
    Preferences::SetString(kRoundInPlayKey, r.dump());
}

void GameRound::SettleRound() {
    SaveCoinsAndRound("");
}

void GameRound::InstantGetCoinsFromTicker() {
    if (justWonCredits > 0) coins = AddToBankroll(coins, unbankedCoins);
    unbankedCoins = 0;
    SaveCoins();
    justWonCredits = 0;
    loopWinSound = false;
}

std::int64_t GameRound::Stake() const {
    return CreditsToCoins(betNumber, coinsPerBet);
}

GameRound::TickerStep GameRound::StepCoinTicker(float frameSeconds) {
    TickerStep step;
    if (justWonCredits < 1) return step;
    coinTickerTimeCounter -= frameSeconds;
    if (loopWinSound) {
        loopWinSoundCounter += frameSeconds;
        if (loopWinSoundCounter >= 1.8f) {
            loopWinSoundCounter = 0.0f;
            step.replayLoopSound = true;
        }
    }
    if (coinTickerTimeCounter <= 0.0f) {
        coinTickerTimeCounter = 0.05f;
        coins = AddToBankroll(coins, coinsPerBet);
        unbankedCoins = justWonCredits > 1 ? unbankedCoins - coinsPerBet : 0;
        SaveCoins();
        justWonCredits -= 1;
        step.creditMoved = true;
    }
    return step;
}

void GameRound::RefillDeck(const Deck& source) {
    deck.assign(source.cards.begin(), source.cards.end());
}

Card GameRound::DrawTopCardFromDeck() {
    if (deck.empty()) {
        // Cannot happen with a full deck behind every deal; an empty slot is safer than a crash.
        Log::Error("The draw pile is empty");
        return Card{};
    }
    const Card top = deck.front();
    deck.erase(deck.begin());
    return top;
}

void GameRound::PutCardUnderDeck(const Card& card) {
    if (card.value == Value::Nothing) return;
    deck.push_back(card);
}

void GameRound::PutCardOnTopOfDeck(const Card& card) {
    // The last matching card, when there are several.
    const auto found = std::find_if(deck.rbegin(), deck.rend(),
                                    [&card](const Card& c) { return SameCard(c, card); });
    if (found == deck.rend()) return;
    const auto position = std::prev(found.base());
    std::rotate(deck.begin(), position, std::next(position));
}

void GameRound::ShuffleDeck() {
    const int n = static_cast<int>(deck.size());
    for (int i = n - 1; i >= 1; --i) {
        // The partner comes from 0..i, i itself included, so every order of the pile is as
        // likely as any other (a card may stay where it was).
        const int j = Random::Range(0, i + 1);
        std::swap(deck[static_cast<std::size_t>(j)], deck[static_cast<std::size_t>(i)]);
    }
}

void GameRound::DealCards() {
    for (Card& slot : hand) slot = DrawTopCardFromDeck();
    dealHand = hand;
}

void GameRound::ReturnCardsUnderDeck() {
    for (const Card& card : hand) PutCardUnderDeck(card);
    for (const Card& card : disposeStack) PutCardUnderDeck(card);
    disposeStack.clear();
}

HandResult GameRound::EvaluateHand(bool winChash) {
    HandResult result;
    const Paytable& paytable = EnsurePaytable();
    HandDetector& detector = HandDetector::instance();
    detector.SetPaytable(&paytable);
    isHighestHand = false;
    currentCombination = &detector.GetHandCombination(hand);
    result.combination = currentCombination;

    if (currentCombination->combinationName != CardCombination::NONE) {
        result.paying = true;
        isLosingHand = false;
        if (!winChash) {
            result.sound = "win5";
            return result;
        }
        doubleUpCounter = 0;
        const std::int64_t credits =
            paytable.GetCreditAmountForCombination(*currentCombination, betNumber);
        const std::int64_t won = CreditsToCoins(credits, coinsPerBet);
        result.won = won;
        AddCoins(won);

        const std::int64_t stake = Stake();
        if (won > stake && Preferences::GetInt("NumberOfPlays") >= 40 &&
            Preferences::GetInt("PlayerHasSeenReviewPrompt") == 0) {
            Preferences::SetInt("PlayerHasSeenReviewPrompt", 1);
            result.rateUs = true;
        }

        if (won >= CreditsToCoins(4, stake)) {
            isHighestHand = paytable.IsHighestCreditAmountForBet(*currentCombination, betNumber);
            if (isHighestHand) {
                loopWinSoundCounter = 0.0f;
                loopWinSound = true;
                result.sound = "win7_loop";
            } else {
                result.sound = "win7";
            }
        } else {
            result.sound = "win3";
        }
        result.highest = isHighestHand;
        return result;
    }
    if (winChash) {
        isLosingHand = true;
        SettleRound();
    }
    return result;
}

DoubleUpOutcome GameRound::CompareDoubleUp(const Card& dealer, const Card& picked) {
    // Values only, Two lowest and Ace highest; the double-up deck has no wild cards.
    const int d = static_cast<int>(dealer.value);
    const int p = static_cast<int>(picked.value);
    if (p > d) return DoubleUpOutcome::Win;
    if (p == d) return DoubleUpOutcome::Tie;
    return DoubleUpOutcome::Lose;
}

}  // namespace vp

#include "game/GameRound.h"

#include <algorithm>
#include <limits>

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
}  // namespace

void GameRound::SaveCoins() {
    std::string text = std::to_string(coins);
    if (text == LastSavedCoins() && Preferences::GetString("coins") == text) return;
    Preferences::SetString("coins", text);
    LastSavedCoins() = std::move(text);
}

void GameRound::LoadBankroll() {
    if (Preferences::GetString("coins").empty()) Preferences::SetString("coins", "2000");
    const std::string stored = Preferences::GetString("coins");
    if (const auto parsed = ParseBankroll(stored)) {
        coins = *parsed;
    } else {
        // Nothing sensible can be read from it; the game goes on from a new bankroll rather
        // than stopping.
        Log::Error("The stored bankroll \"" + stored +
                   "\" is not a number; starting again from 2000 coins");
        coins = kStartingCoins;
        Preferences::SetString("coins", std::to_string(coins));
    }
    LastSavedCoins() = std::to_string(coins);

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

Paytable& GameRound::EnsurePaytable() {
    if (!CurrentPaytable) CurrentPaytable = VariantCatalogue::Create("PTJacksOrBetter");
    return *CurrentPaytable;
}

void GameRound::AddCoins(std::int64_t amount) {
    justWonCoins = amount;
    coinTickerTimeCounter = 0.0f;
    justWonCredits = coinsPerBet > 0 ? amount / coinsPerBet : 0;
}

void GameRound::ReduceCoins(std::int64_t amount) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(coins, amount, &result))
        result = amount > 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    coins = result;
    SaveCoins();
}

void GameRound::InstantGetCoinsFromTicker() {
    coins = AddToBankroll(coins, CreditsToCoins(justWonCredits, coinsPerBet));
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
        // The partner comes from 0..i-1, never i itself.
        const int j = Random::Range(0, i);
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
    if (winChash) isLosingHand = true;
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

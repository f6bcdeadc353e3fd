/*
 * Keeps the money, the cards and the stored record of one round in step. A stake leaves the
 * bankroll in the same write that stores the round's record, and a payout or a loss clears that
 * record in the same write as the new bankroll, so a cut-off round can be found again by
 * LoadBankroll. A payout is held apart in unbankedCoins and moves into coins credit by credit
 * through StepCoinTicker, while the store gets the sum of both from the start. The bankroll, the
 * denomination, the paytable and the resumable round are shared through the engine context and
 * outlive a single GameRound.
 */
#include "game/GameRound.h"

#include <algorithm>
#include <limits>

#include "Halyard/PrefKeys.h"
#include "cards/HandDetector.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/Money.h"
#include "game/StoredBankroll.h"
#include "history/HandHistory.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {
constexpr std::int64_t kDefaultCoinsPerBet = 5;

// The last text written under "coins", so that a write of the same value is skipped: the
// store already holds it.
struct SavedCoins {
    std::string text;
};
}  // namespace

// What is shared by the rounds of one engine context. The destructor of a GameRound leaves it in
// place, so the next table starts with the same bankroll and variant.
struct GameRound::State {
    std::unique_ptr<Paytable> currentPaytable;
    std::int64_t coinsPerBet = 5;
    std::int64_t coins = 0;
    // The part of the last payout that coins does not contain yet. The player owns coins plus this
    // amount, and that sum is what gets stored.
    std::int64_t unbankedCoins = 0;
    std::optional<RoundRecord> resumableRound;
};

GameRound::State& GameRound::Shared() {
    return EngineContext::Current().Get<State>();
}
std::unique_ptr<Paytable>& GameRound::CurrentPaytableSlot() {
    return Shared().currentPaytable;
}
std::int64_t& GameRound::CoinsPerBetSlot() {
    return Shared().coinsPerBet;
}
std::int64_t& GameRound::CoinsSlot() {
    return Shared().coins;
}
std::int64_t& GameRound::UnbankedCoinsSlot() {
    return Shared().unbankedCoins;
}
std::optional<RoundRecord>& GameRound::ResumableRoundSlot() {
    return Shared().resumableRound;
}

namespace {
std::string& LastSavedCoins() {
    return EngineContext::Current().Get<SavedCoins>().text;
}

// The bankroll as the store keeps it: with the payout still ticking.
std::string BankedText() {
    return std::to_string(AddToBankroll(GameRound::coins, GameRound::unbankedCoins));
}

// The bankroll and the round record, in one transaction with what the batch holds already
// (the hand history's rows of the round).
void SaveCoinsAndRound(const std::string& record, PreferenceStore::Batch batch = {}) {
    // An empty record means that no round is in play. The text is remembered only after the write,
    // so that SaveCoins can tell whether the store is up to date.
    std::string text = BankedText();
    batch.SetString(PrefKeys::coins.Name(), text);
    batch.SetString(PrefKeys::roundInPlay.Name(), record);
    Preferences::Store().Write(batch);
    LastSavedCoins() = std::move(text);
}

// Gives a stake back whose round cannot be put back on the table: the bankroll, the round in
// play and the waiting key it came from (if any) are written together.
void RefundRound(std::int64_t stake, std::string_view why, const std::string& waitingKey = {}) {
    // The stake was subtracted when the round began, so adding it undoes that: 100 coins less a
    // stake of 25 were stored as 75, and become 100 again. Clearing the record in the same write
    // keeps the stake from being refunded a second time at the next start.
    GameRound::coins = AddToBankroll(GameRound::coins, stake);
    std::string text = BankedText();
    if (waitingKey.empty()) {
        Preferences::SetStrings({{PrefKeys::coins, text}, {PrefKeys::roundInPlay, ""}});
    } else {
        Preferences::SetStrings({{PrefKeys::coins, text},
                                 {PrefKeys::roundInPlay, ""},
                                 {StringPref::Raw(waitingKey), ""}});
    }
    LastSavedCoins() = std::move(text);
    Log::Warning("The last round was interrupted before its payout and cannot be put back (" +
                 std::string(why) + "); its stake of " + std::to_string(stake) +
                 " coins is back in the bankroll");
}

std::string Shown(const std::string& record) {
    return record.size() > 64 ? record.substr(0, 64) + "..." : record;
}

// A stored record: kept for the table of its variant when its round can be put back, its
// stake given back when only that reads, dropped when not even the stake reads.
std::optional<RoundRecord> ReadStoredRound(const std::string& text,
                                           const std::string& waitingKey = {}) {
    // An empty waitingKey means the text came from roundInPlay, otherwise it names the key to
    // clear. A returned record leaves the store untouched; both other outcomes empty the key, so
    // the same text is not met again.
    RoundReading reading = RoundRecord::Read(text);
    if (!reading.record) {
        Log::Warning("The record of the round in play \"" + Shown(text) +
                     "\" cannot be read; it is dropped and the bankroll stays as stored");
        (waitingKey.empty() ? PrefKeys::roundInPlay : StringPref::Raw(waitingKey)).Set("");
        return std::nullopt;
    }
    if (reading.record->kind == RoundRecord::Kind::Stake) {
        RefundRound(reading.record->stake, reading.problem, waitingKey);
        return std::nullopt;
    }
    return std::move(reading.record);
}
}  // namespace

// While a payout ticks the sum stays the same (100 + 25, then 105 + 20, both 125), so these calls
// write nothing. The store is compared as well as the remembered text, so a value changed there by
// other means is still overwritten.
void GameRound::SaveCoins() {
    std::string text = BankedText();
    if (text == LastSavedCoins() && PrefKeys::coins.Get() == text) return;
    PrefKeys::coins.Set(text);
    LastSavedCoins() = std::move(text);
}

void GameRound::LoadBankroll() {
    // The bankroll has to be read and unbankedCoins zeroed before the stored round is looked at: a
    // refund adds to coins and stores the sum of both.
    coins = ReadStoredBankroll();
    LastSavedCoins() = std::to_string(coins);
    unbankedCoins = 0;
    ResumableRound.reset();
    if (const std::string record = PrefKeys::roundInPlay.Get(); !record.empty()) {
        ResumableRound = ReadStoredRound(record);
        if (ResumableRound)
            Log::Info("A round of " + ResumableRound->variant +
                      " was cut off before its payout; its stake of " +
                      std::to_string(ResumableRound->stake) +
                      " coins stays on the table until the round is played out there");
    }

    const std::int32_t storedDenomination = PrefKeys::coinsPerBet.Get();
    // Zero counts as no choice made and gives the default without an error.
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

GameRound::GameRound() : detector_(&Log::Warning) {
    deck.reserve(64);
    disposeStack.reserve(8);
}

// Banks what is still ticking, in memory only: the store has held the full sum since AddCoins.
// Without this the shared bankroll would miss the rest of the payout at the next table.
GameRound::~GameRound() {
    if (justWonCredits > 0) {
        coins = AddToBankroll(coins, unbankedCoins);
        justWonCredits = 0;
    }
    unbankedCoins = 0;
}

Paytable& GameRound::EnsurePaytable() {
    // Without a chosen variant the table falls back to Jacks or Better, created at first use and
    // then kept as the current one.
    if (!CurrentPaytable) CurrentPaytable = VariantCatalogue::Create("PTJacksOrBetter");
    return *CurrentPaytable;
}

void GameRound::AddCoins(std::int64_t amount) {
    // A payout still ticking is banked first (every caller has done so already).
    if (justWonCredits > 0) coins = AddToBankroll(coins, unbankedCoins);
    justWonCoins = amount;
    coinTickerTimeCounter = 0.0f;
    // The ticker counts in credits: 25 coins at 5 coins a credit make 5 steps. A denomination of
    // zero or less gives no steps instead of a division by zero.
    justWonCredits = coinsPerBet > 0 ? amount / coinsPerBet : 0;
    unbankedCoins = CreditsToCoins(justWonCredits, coinsPerBet);
    PreferenceStore::Batch batch;
    // Has to come before roundRecord is reset, since the history entry is built from it, and after
    // unbankedCoins is set, since the entry's bankroll includes the payout.
    RecordSettlement(amount, batch);
    roundRecord = RoundRecord{};
    SaveCoinsAndRound("", std::move(batch));
}

// Adds the finished round to the caller's batch without writing it, so that history, bankroll and
// cleared record reach the store together. A record that is neither a deal nor a double-up adds
// nothing.
void GameRound::RecordSettlement(std::int64_t paid, PreferenceStore::Batch& batch) {
    if (handHistory == nullptr) return;
    const std::int64_t bankroll = AddToBankroll(coins, unbankedCoins);
    if (roundRecord.kind == RoundRecord::Kind::DoubleUp) {
        handHistory->AddDoubleUp(paid, bankroll, batch);
        return;
    }
    if (roundRecord.kind != RoundRecord::Kind::Deal) return;
    const Paytable& paytable = EnsurePaytable();
    PlayedHand played;
    played.variant =
        roundRecord.variant.empty() ? std::string(paytable.ClassName()) : roundRecord.variant;
    played.mode = paytable.modeName;
    played.bet = roundRecord.bet;
    played.coinsPerBet = roundRecord.coinsPerBet;
    played.dealt = roundRecord.cards;
    // Bit i stands for card i: holding the first and the fourth card gives 1 + 8 = 9.
    for (int i = 0; i < 5; ++i)
        if (roundRecord.holds[static_cast<std::size_t>(i)] == 1) played.heldMask |= 1 << i;
    played.final = hand;
    // A hand that paid nothing keeps both combination fields at their defaults.
    if (paid > 0 && currentCombination != nullptr) {
        played.combination = std::string(currentCombination->ClassName());
        played.combinationName = currentCombination->combinationName;
    }
    played.paid = paid;
    played.bankroll = bankroll;
    handHistory->AddHand(played, paytable, batch);
}

void GameRound::ReduceCoins(std::int64_t amount) {
    ReduceCoins(amount, RoundRecord::ForStake(amount));
}

void GameRound::ReduceCoins(std::int64_t amount, const RoundRecord& round) {
    std::int64_t result = 0;
    // A result outside 64 bits is clamped instead of wrapping around: taking a positive amount can
    // only fall below the minimum, a negative one can only rise above the maximum.
    if (__builtin_sub_overflow(coins.Ref(), amount, &result))
        result = amount > 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    coins = result;
    if (!PrefKeys::roundInPlay.Get().empty())
        Log::Warning("A stake is taken while the round before is still in play");
    roundRecord = round;
    // The stored stake is forced to the amount really taken, whatever the passed record says, so a
    // later refund gives back exactly that.
    roundRecord.stake = amount;
    SaveCoinsAndRound(roundRecord.ToText());
}

// To be called after DealCards and before any draw: the hand must be the dealt one and the deck
// the pile left behind it, in order, so that a resumed round draws the same cards.
RoundRecord GameRound::DealtRound() const {
    RoundRecord round;
    round.kind = RoundRecord::Kind::Deal;
    round.stake = Stake();
    round.variant = EnsurePaytable().RecordName();
    round.bet = betNumber;
    round.coinsPerBet = coinsPerBet;
    round.cards = hand;
    round.pile = deck;
    return round;
}

// Stakes the last payout, so justWonCoins must still hold it. The pile is left out because the
// five cards in hand settle the double-up.
RoundRecord GameRound::DoubleUpRound() const {
    RoundRecord round;
    round.kind = RoundRecord::Kind::DoubleUp;
    round.stake = justWonCoins;
    round.variant = EnsurePaytable().RecordName();
    round.bet = betNumber;
    round.coinsPerBet = coinsPerBet;
    round.cards = hand;
    round.doubleUpCounter = doubleUpCounter;
    return round;
}

// Does nothing once the draw is recorded or when the holds are unchanged, which spares a write.
void GameRound::RecordHolds(const std::array<int, 5>& holds) {
    if (roundRecord.kind != RoundRecord::Kind::Deal || roundRecord.drawn ||
        roundRecord.holds == holds)
        return;
    roundRecord.holds = holds;
    // A hold is taken back as easily as it is made, so a power cut may take it back too: it
    // is kept however the program ends, and on the device with the DRAW (or the next hold
    // that goes there), without waiting for the device at every touch.
    PreferenceStore::Batch batch;
    batch.SetDurability(PreferenceStore::Durability::System);
    batch.SetString(PrefKeys::roundInPlay.Name(), roundRecord.ToText());
    Preferences::Store().Write(batch);
}

// Fixes the holds for good: after this, RecordHolds and a second RecordDraw are ignored. A round
// resumed from this record draws at once.
void GameRound::RecordDraw(const std::array<int, 5>& holds) {
    if (roundRecord.kind != RoundRecord::Kind::Deal || roundRecord.drawn) return;
    roundRecord.holds = holds;
    roundRecord.drawn = true;
    PrefKeys::roundInPlay.Set(roundRecord.ToText());
}

// EvaluateHand compares this count with its threshold before it asks for a review.
void GameRound::CountPlay() {
    // A count for the review prompt: a power cut may take the last one back.
    PreferenceStore::Batch batch;
    batch.SetDurability(PreferenceStore::Durability::System);
    batch.SetInt(PrefKeys::NumberOfPlays.Name(), PrefKeys::NumberOfPlays.Get() + 1);
    Preferences::Store().Write(batch);
}

// Closes a lost round. The stake left the bankroll when the round began, so only a payout of 0 is
// noted and the record cleared.
void GameRound::SettleRound() {
    PreferenceStore::Batch batch;
    RecordSettlement(0, batch);
    roundRecord = RoundRecord{};
    SaveCoinsAndRound("", std::move(batch));
}

void GameRound::SetRoundAside() {
    if (!ResumableRound) return;
    const std::string text = PrefKeys::roundInPlay.Get();
    const std::string key = kWaitingRoundKeyPrefix + ResumableRound->variant;
    // Copied out, like the key above, because the reset below destroys the record they come from.
    const std::int64_t stake = ResumableRound->stake;
    const std::string variant = ResumableRound->variant;
    ResumableRound.reset();
    if (text.empty()) return;
    const StringPref waiting = StringPref::Raw(key);
    if (!waiting.Get().empty()) {
        // Only one round a variant can be cut off at a time; an older one waits already.
        RefundRound(stake, "a round of " + variant + " waits already");
        return;
    }
    // Both keys change in one write, so the round is neither lost between them nor present under
    // both.
    Preferences::SetStrings({{waiting, text}, {PrefKeys::roundInPlay, ""}});
    Log::Info("The round of " + variant + " that was cut off waits for its own table");
}

std::optional<RoundRecord> GameRound::TakeWaitingRound(std::string_view variant) {
    const std::string key = kWaitingRoundKeyPrefix + std::string(variant);
    const StringPref waiting = StringPref::Raw(key);
    const std::string text = waiting.Get();
    // A round already in play blocks this one, which stays under its key; moving it now would
    // overwrite the other's record.
    if (text.empty() || !PrefKeys::roundInPlay.Get().empty()) return std::nullopt;
    std::optional<RoundRecord> round = ReadStoredRound(text, key);
    if (!round) return std::nullopt;
    if (round->variant != variant) {
        RefundRound(
            round->stake,
            "it waited for " + std::string(variant) + " but is a round of " + round->variant, key);
        return std::nullopt;
    }
    // From here the round counts as in play again. Its stake was taken when it was first dealt and
    // is not taken anew.
    Preferences::SetStrings({{PrefKeys::roundInPlay, text}, {waiting, ""}});
    return round;
}

void GameRound::InstantGetCoinsFromTicker() {
    if (justWonCredits > 0) coins = AddToBankroll(coins, unbankedCoins);
    // Must be zeroed before SaveCoins, which stores the sum: 100 + 25 banked gives 125, and a
    // leftover 25 would be stored as 150.
    unbankedCoins = 0;
    SaveCoins();
    justWonCredits = 0;
    loopWinSound = false;
}

// In coins: a bet of 5 credits at 5 coins each is 25.
std::int64_t GameRound::Stake() const {
    return CreditsToCoins(betNumber, coinsPerBet);
}

// Moves at most one credit a call, however long the frame was, and reports what the screen should
// play or redraw. AddCoins zeroes the time counter, so the first credit moves on the first call;
// the next ones wait 0.05 seconds each, about 20 a second.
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
        // What coins gains is taken off here, so the sum to be stored does not change. The last
        // credit clears the amount outright, leaving nothing outstanding once the count reaches
        // zero.
        unbankedCoins = justWonCredits > 1 ? unbankedCoins - coinsPerBet : 0;
        SaveCoins();
        justWonCredits -= 1;
        step.creditMoved = true;
    }
    return step;
}

// Replaces the whole pile, leftovers included, in the source's own order; the caller shuffles
// afterwards.
void GameRound::RefillDeck(const Deck& source) {
    deck.assign(source.cards.begin(), source.cards.end());
}

Card GameRound::DrawTopCardFromDeck() {
    if (deck.empty()) {
        // Cannot happen with a full deck behind every deal; an empty slot is safer than a crash.
        Log::Error("The draw pile is empty");
        return Card{};
    }
    // The front of the vector is the top of the pile and its back the bottom, where
    // PutCardUnderDeck adds.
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
    // A reverse iterator's base lies one past the card it refers to, hence the step back. The
    // rotation then moves that card to the front and keeps the order of the others: A B C D with C
    // chosen becomes C A B D.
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
    // The dealt cards are kept separately, because hand goes on to become the final hand while the
    // trainer still judges the deal.
    dealHand = hand;
}

// Empty slots are skipped by PutCardUnderDeck. The hand itself is not cleared, so a second call
// before the next deal would put its cards into the pile twice.
void GameRound::ReturnCardsUnderDeck() {
    for (const Card& card : hand) PutCardUnderDeck(card);
    for (const Card& card : disposeStack) PutCardUnderDeck(card);
    disposeStack.clear();
}

// Takes out each card of the pile that matches one of the five; those that match none keep their
// order.
void GameRound::RemoveFromDeck(const std::array<Card, 5>& cards) {
    std::erase_if(deck, [&cards](const Card& c) {
        return std::any_of(cards.begin(), cards.end(),
                           [&c](const Card& held) { return SameCard(c, held); });
    });
}

// With winChash false this only previews a hand: a paying one gets its sound and no money moves.
// With it true the round ends here, either through AddCoins or through SettleRound, and both clear
// the stored record.
HandResult GameRound::EvaluateHand(bool winChash) {
    HandResult result;
    const Paytable& paytable = EnsurePaytable();
    HandDetector& detector = Detector();
    // Set at each evaluation, since the current paytable is shared and can have been replaced.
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
        // A fresh payout starts a new run of double-ups.
        doubleUpCounter = 0;
        const std::int64_t credits =
            paytable.GetCreditAmountForCombination(*currentCombination, betNumber);
        const std::int64_t won = CreditsToCoins(credits, coinsPerBet);
        result.won = won;
        // currentCombination must be set by now: AddCoins writes the history entry, which names
        // the combination.
        AddCoins(won);

        const std::int64_t stake = Stake();
        if (won > stake && PrefKeys::NumberOfPlays.Get() >= 40 &&
            PrefKeys::PlayerHasSeenReviewPrompt.Get() == 0) {
            // Stored before the prompt is shown, so it is offered once at most.
            PrefKeys::PlayerHasSeenReviewPrompt.Set(1);
            result.rateUs = true;
        }

        // The louder sounds begin at four times the stake: with 25 staked, a win of 100 gets one
        // of them and a win of 75 gets win3.
        if (won >= CreditsToCoins(4, stake)) {
            isHighestHand = paytable.IsHighestCreditAmountForBet(*currentCombination, betNumber);
            if (isHighestHand) {
                // StepCoinTicker repeats the loop every 1.8 seconds while credits are moving, and
                // InstantGetCoinsFromTicker ends it.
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
    // A preview without a combination changes nothing more, as the round is still to be drawn.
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
    // A picked Nine beats a dealer's Eight, and two Nines tie whatever their suits.
    if (p > d) return DoubleUpOutcome::Win;
    if (p == d) return DoubleUpOutcome::Tie;
    return DoubleUpOutcome::Lose;
}

}  // namespace vp

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Halyard/PrefKeys.h"
#include "cards/Card.h"
#include "cards/CardCombination.h"
#include "cards/Deck.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"
#include "engine/ContextField.h"
#include "engine/PreferenceStore.h"
#include "game/RoundRecord.h"

namespace vp {

class HandHistory;

// What the deal-and-draw evaluation found and what follows from it for the screen.
struct HandResult {
    const CardCombination* combination = nullptr;
    bool paying = false;          // a combination other than NONE
    std::int64_t won = 0;         // coins, only when paid
    const char* sound = nullptr;  // "win5", "win3", "win7" or "win7_loop"; null for no sound
    bool highest = false;         // the payout is the largest of its pay column
    bool rateUs = false;          // the review prompt is due now
};

// How a double-up pick came out against the dealer's card.
enum class DoubleUpOutcome { Win, Tie, Lose };

// The game round without the screen: the bankroll and its store, bet and denomination, the
// draw pile, the hand, the evaluation of a hand and the coin ticker. GameCore puts the screen
// on top of it; tools and tests can drive the rules directly.
class GameRound {
    // The class-level values live in the engine context: each run has its own bankroll.
    struct State;
    static State& Shared();
    static std::unique_ptr<Paytable>& CurrentPaytableSlot();
    static std::int64_t& CoinsPerBetSlot();
    static std::int64_t& CoinsSlot();
    static std::int64_t& UnbankedCoinsSlot();

    static std::optional<RoundRecord>& ResumableRoundSlot();

  public:
    // --- values of the run, shared by every screen ---
    static inline const std::string gameName = "Deuces Wild Ferrow";
    static inline const std::string gameModeName = "Deuces Wild";
    // The variant being played; set by the mode selection screen before the game screen
    // loads, empty at program start.
    static inline ContextField<&GameRound::CurrentPaytableSlot> CurrentPaytable;
    // Coins per credit.
    static inline ContextField<&GameRound::CoinsPerBetSlot> coinsPerBet;
    // The bankroll in coins.
    static inline ContextField<&GameRound::CoinsSlot> coins;
    static inline const std::string buttonSoundID = "button2";

    // Coins of the last payout that the ticker has not moved into `coins` yet. The store
    // holds the bankroll with them: a payout is banked as a whole the moment it is made, and
    // the ticker only shows it arriving.
    static inline ContextField<&GameRound::UnbankedCoinsSlot> unbankedCoins;

    // Writes the bankroll to the store under "coins" as its decimal text, the payout still
    // ticking included.
    static void SaveCoins();
    // The bankroll and the denomination as the game screen starts with them: an empty "coins"
    // becomes "2000"; a "coinsPerBet" of 0 (never stored) becomes 5. A stored text that is not
    // a number, or a denomination below one coin, is reported and replaced by the default.
    // A round that was interrupted between its stake and its payout (the program was killed,
    // the machine lost power, the screen was left) stays as it was: its stake stays taken and
    // its record is kept for ResumableRound, so that the game screen of its variant puts it back
    // on the table. Only a record whose round cannot be put back gets its stake back here, with
    // a line in the log.
    static void LoadBankroll();

    // The store key of the round in play: the stake taken and, once dealt, the hand, the pile
    // and the holds (RoundRecord); "" when no stake is at risk. Written together with "coins",
    // so that a crash leaves both or neither.
    // (PrefKeys::roundInPlay; its name here for tests and tools that read the store by name.)
    static constexpr const char* kRoundInPlayKey = PrefKeys::roundInPlay.Name().data();
    // A round of another variant than the table's waits under this prefix and its variant's
    // class name until its own table opens.
    static constexpr const char* kWaitingRoundKeyPrefix = "roundWaiting_";
    // The round LoadBankroll found in play, to be put back on its variant's table.
    static inline ContextField<&GameRound::ResumableRoundSlot> ResumableRound;

    // ResumableRound belongs to another variant: it moves from the round in play to its own
    // waiting key, so that this table's rounds can be recorded.
    static void SetRoundAside();
    // The round of this variant that waits, moved back into the round in play; none when
    // nothing waits (a waiting record that cannot be put back gets its stake back).
    static std::optional<RoundRecord> TakeWaitingRound(std::string_view variant);

    // --- per-screen state ---
    int betNumber = 1;
    float gameSpeed = 0.1f;
    bool hasDealed = false;
    StandardDeck doubleUpDeck;
    std::array<Card, 5> hand{};
    std::vector<Card> disposeStack;
    // The draw pile; index 0 is the top.
    std::vector<Card> deck;
    int doubleUpCounter = 0;
    std::int64_t justWonCoins = 0;
    std::int64_t justWonCredits = 0;
    float coinTickerTimeCounter = 0.0f;
    bool debugHand = false;
    bool bonusPopupShown = false;
    bool androidBackButtonReleased = true;
    bool loopWinSound = false;
    float loopWinSoundCounter = 0.0f;
    bool isWaitingForTrainer = false;
    std::array<int, 5> trainerCardsHolded{};
    std::array<int, 5> playerCardsHolded{};
    std::array<Card, 5> dealHand{};
    std::array<Card, 5> tempPlayerHand{};
    const CardCombination* currentCombination = nullptr;
    bool isLosingHand = false;
    bool isHighestHand = false;
    int numberOfWildCardsInStarthand = 0;
    // The record of the round in play as this table last stored it.
    RoundRecord roundRecord;
    // Where each hand played goes at its payout, with its double-ups (not owned; none: hands
    // are not recorded). Its rows are written in the same transaction as the bankroll.
    HandHistory* handHistory = nullptr;

    GameRound();
    // Banks what the ticker still holds (the store has it already).
    virtual ~GameRound();

    // The detector the round evaluates with, and the table's trainer searches with; its
    // warnings go to the log.
    HandDetector& Detector() { return detector_; }
    const HandDetector& Detector() const { return detector_; }

    // The variant in play: CurrentPaytable, made "JACKS OR BETTER" when none was chosen.
    static Paytable& EnsurePaytable();

    // --- bankroll ---
    // Records a payout for the ticker; `coins` itself does not change yet, but the store
    // holds the payout banked at once, and the round it pays for is settled.
    void AddCoins(std::int64_t amount);
    // Takes a stake: the bankroll and the record of the round now in play are stored together
    // (the stake alone, or the round it pays for).
    void ReduceCoins(std::int64_t amount);
    void ReduceCoins(std::int64_t amount, const RoundRecord& round);
    // The record of the deal on the table (its hand and the pile under it, no holds yet), and
    // of a double-up's five cards (the dealer's first) staking the last payout.
    RoundRecord DealtRound() const;
    RoundRecord DoubleUpRound() const;
    // The holds as the player has made them so far, and DRAW pressed with them.
    void RecordHolds(const std::array<int, 5>& holds);
    void RecordDraw(const std::array<int, 5>& holds);
    // The round in play is over without a payout (a losing hand or double-up): its record
    // goes, with the bankroll as it stands.
    void SettleRound();
    // The round in play is settled with this payout (coins): the hand or the double-up pick
    // goes to the hand history in the batch that stores the bankroll.
    void RecordSettlement(std::int64_t paid, PreferenceStore::Batch& batch);
    // One more hand played ("NumberOfPlays", for the review prompt).
    static void CountPlay();
    // Moves what the ticker still holds into the bankroll at once.
    void InstantGetCoinsFromTicker();
    std::int64_t Stake() const;
    bool CanAffordStake() const { return coins >= Stake(); }

    // What one frame of the coin ticker did.
    struct TickerStep {
        bool creditMoved = false;
        bool replayLoopSound = false;
    };
    // One frame of the ticker, while credits are still to move.
    TickerStep StepCoinTicker(float frameSeconds);

    // --- the draw pile ---
    // Empties the pile and fills it with these cards in their stored order.
    void RefillDeck(const Deck& source);
    Card DrawTopCardFromDeck();
    void PutCardUnderDeck(const Card& card);
    void PutCardOnTopOfDeck(const Card& card);
    // In place: every card trades places with one drawn from the positions above it, so no
    // card keeps its position.
    void ShuffleDeck();
    void DealCards();
    // The five cards of the hand and then the discards go under the pile.
    void ReturnCardsUnderDeck();
    // Takes these cards out of the pile (a round put back on the table holds them).
    void RemoveFromDeck(const std::array<Card, 5>& cards);

    // --- evaluation ---
    // Evaluates the hand against CurrentPaytable; with winChash the payout is recorded
    // (AddCoins) and the counters and the review prompt are worked out.
    HandResult EvaluateHand(bool winChash);

    // --- double-up ---
    static DoubleUpOutcome CompareDoubleUp(const Card& dealer, const Card& picked);

  private:
    HandDetector detector_;
};

}  // namespace vp

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/Paytable.h"
#include "engine/PreferenceStore.h"
#include "history/HandValues.h"

namespace vp {

// A hand as the table played it, for the history: handed over at its payout.
struct PlayedHand {
    std::string variant;  // the paytable's class name
    std::string mode;     // its mode name, "JACKS OR BETTER"
    int bet = 1;
    std::int64_t coinsPerBet = 5;
    std::array<Card, 5> dealt{};  // in dealt order
    int heldMask = 0;             // bit i = card i of the deal kept
    std::array<Card, 5> final{};
    std::string combination;      // the paying row's class name, "" for none
    std::string combinationName;  // its name on the paytable, "" for none
    std::int64_t paid = 0;        // coins
    std::int64_t bankroll = 0;    // coins after the payout, the payout banked
};

// A hand as the history keeps it.
struct HandRecord {
    std::int64_t id = 0;
    std::int64_t time = 0;  // seconds since 1970, UTC
    std::int64_t session = 0;
    std::string variant;
    std::string mode;
    int bet = 0;
    std::int64_t coinsPerBet = 0;
    std::int64_t staked = 0;
    std::string dealt;  // "Qh Qc Kh 7s 2d"
    std::string held;   // "11100", card 1 first
    std::string best;   // "" when the hand could not be valued
    bool valued = false;
    double heldEV = 0;  // credits at the bet
    double bestEV = 0;
    bool mistake = false;  // the hold is worth less than the best, exactly
    std::string final;
    std::string combination;
    std::string combinationName;
    std::int64_t paid = 0;
    int doubleUps = 0;                // double-up picks made on the payout
    std::int64_t doubleUpResult = 0;  // coins the last pick left (0 after a loss)
    std::int64_t bankroll = 0;        // coins after the hand and its double-ups

    // Credits the hold gave away against the best one; 0 when it was right.
    double Cost() const { return mistake ? bestEV - heldEV : 0.0; }
    // What the double-ups added to the payout (negative when they lost it).
    std::int64_t DoubleUpNet() const { return doubleUps > 0 ? doubleUpResult - paid : 0; }
};

// The history of played hands, in the table "hands" of the preference store's file. Each hand
// is added to the batch that stores the bankroll change it belongs to, so that a crash leaves
// both or neither; the oldest hands beyond the limit go in the same transaction.
class HandHistory {
  public:
    static constexpr std::int64_t kDefaultLimit = 100000;
    static constexpr int kTableVersion = 1;

    // The history on this store (its table made when needed), for a new session: from arriving
    // at the table until leaving it.
    explicit HandHistory(PreferenceStore& store, std::int64_t limit = kDefaultLimit);

    std::int64_t Session() const { return session_; }
    // The bankroll on arriving at the table, where the session's chart starts.
    void SetSessionStart(std::int64_t coins) { sessionStart_ = coins; }
    std::int64_t SessionStart() const { return sessionStart_; }
    std::int64_t Limit() const { return limit_; }
    // Where the exact values of each hand come from (the exact engine unless set).
    void SetValueSource(std::unique_ptr<HandValueSource> source);

    // The hand goes into the batch (with its values, and the pruning of the oldest).
    void AddHand(const PlayedHand& hand, const Paytable& paytable, PreferenceStore::Batch& batch);
    // A double-up pick on the last hand's payout: result is what it left (coins).
    void AddDoubleUp(std::int64_t result, std::int64_t bankroll, PreferenceStore::Batch& batch);

    // Readers. Newest first for Recent, oldest first for the others.
    static std::vector<HandRecord> Recent(PreferenceStore& store, std::int64_t count,
                                          bool mistakesOnly = false);
    static std::vector<HandRecord> All(PreferenceStore& store);
    static std::vector<HandRecord> OfSession(PreferenceStore& store, std::int64_t session);
    static std::vector<HandRecord> OfVariant(PreferenceStore& store, const std::string& variant);
    // The newest session that holds a hand; 0 when none.
    static std::int64_t LastSession(PreferenceStore& store);
    // The table definition (made by the constructor; readers of a store call it too).
    static PreferenceStore::RecordTable Table();

  private:
    PreferenceStore& store_;
    std::int64_t limit_;
    std::int64_t session_ = 1;
    std::int64_t sessionStart_ = 0;
    std::unique_ptr<HandValueSource> values_;
};

}  // namespace vp

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"

namespace vp {

struct RoundReading;

// The record of a round whose stake is on the table, as the store keeps it (a JSON text under
// "roundInPlay", written in the same transaction as the bankroll). It grows as the round goes
// on: the stake alone, then the dealt hand with the pile under it, each hold as it is made,
// and the draw; or, in a double-up, the dealer's card and the four face-down cards. A round
// cut off by a crash is put back on the table from it exactly as it was.
//
// Records without a "version" key are those of the first format: a stake, and for a deal its
// variant, bet, coin value and hand. They still read; what they lack (holds, the pile) is
// taken as "none held" and "not recorded".
class RoundRecord {
  public:
    static constexpr int kVersion = 2;

    enum class Kind {
        Stake,    // a stake and nothing more: the round cannot be put back
        Deal,     // a dealt hand, holding or drawing
        DoubleUp  // a double-up before the pick
    };

    Kind kind = Kind::Stake;
    std::int64_t stake = 0;
    std::string variant;  // the paytable's class name, or its file and rows (Paytable::RecordName)
    int bet = 0;
    std::int64_t coinsPerBet = 0;
    // The hand as dealt, or the dealer's card and the four face-down cards.
    std::array<Card, 5> cards{};
    // A deal: the holds made so far, 1 = held, in card order.
    std::array<int, 5> holds{};
    // A deal: DRAW was pressed with these holds.
    bool drawn = false;
    // A deal: the draw pile under the hand, top first; empty when not recorded.
    std::vector<Card> pile;
    // A double-up: the doubles and ties of its series before this one.
    int doubleUpCounter = 0;

    // The stake alone, as the record is first written when a stake is taken.
    static RoundRecord ForStake(std::int64_t amount);

    std::string ToText() const;

    // Reads a stored record, its cards checked against its variant's deck (a double-up's
    // against a plain deck).
    static RoundReading Read(std::string_view text);
};

struct RoundReading {
    // Empty when not even the stake can be read; of kind Stake (with `problem` set) when the
    // stake reads but the round cannot be put back.
    std::optional<RoundRecord> record;
    std::string problem;
};

}  // namespace vp

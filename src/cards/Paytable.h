#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardCombination.h"
#include "cards/Deck.h"

namespace vp {

// One winning combination and its pay in credits for a bet of 1..5 credits.
class PaytableRow {
  public:
    std::unique_ptr<CardCombination> cc;
    int payColumn1 = 0;
    int payColumn2 = 0;
    int payColumn3 = 0;
    int payColumn4 = 0;
    int payColumn5 = 0;

    PaytableRow(std::unique_ptr<CardCombination> cc, int payColumn1, int payColumn2, int payColumn3,
                int payColumn4, int payColumn5);

    // The column for a bet of 1..5; 0 for any other bet.
    int PayForBet(int bet) const;
};

// A variant: rows in evaluation order (the first whose combination holds decides), its deck,
// its title and the analytics event sent on every deal.
class Paytable {
  public:
    std::vector<PaytableRow> rows;
    std::unique_ptr<Deck> deck;
    std::string modeName;
    std::string dealTrackingID;

    Paytable();
    Paytable(const Paytable&) = delete;
    Paytable& operator=(const Paytable&) = delete;
    virtual ~Paytable() = default;

    // "PTJacksOrBetter" for the built-in variants; a paytable read from a file answers
    // "Paytable".
    virtual std::string_view ClassName() const { return "Paytable"; }
    // What the record of a round in play names this table by, so that a round resumes only in
    // the very table it was dealt in: the class name of a built-in variant; for a table read
    // from a player's file, its file and the hash of its rows (recordName).
    std::string RecordName() const {
        return recordName.empty() ? std::string(ClassName()) : recordName;
    }
    std::string recordName;

    // Fills every zero column from 2 to 5 with column 1 times the bet; running it again
    // changes nothing.
    void Init();
    // The pay of this variant's row of the same combination class; 0 when it has none, or for
    // a bet outside 1..5.
    int GetCreditAmountForCombination(const CardCombination& cc, int bet) const;
    // True when that pay is the largest of any row at this bet.
    bool IsHighestCreditAmountForBet(const CardCombination& cc, int bet) const;

    // A number no other paytable of this run has had or will have, even one built later at
    // the same address: what the hand detector keys the tables it works out from the rows on.
    // Never 0.
    std::uint64_t Serial() const { return serial; }

  private:
    const std::uint64_t serial;
};

}  // namespace vp

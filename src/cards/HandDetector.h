#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "cards/Card.h"
#include "cards/Combinations.h"
#include "cards/Paytable.h"
#include "cards/PreparedHand.h"

namespace vp {

// Turns five cards or five codes into the prepared arrays, then walks the paytable's rows in
// order and stops at the first whose combination holds. The game uses the one shared
// instance; tools that evaluate on several threads make their own.
class HandDetector {
  public:
    HandDetector() = default;

    static HandDetector& instance();
    static const CCNone& CardCombinationNone();

    // The variant to evaluate against; set before each evaluation.
    const Paytable* paytable = nullptr;
    void SetPaytable(const Paytable* p) { paytable = p; }

    // The matching row's combination, or CardCombinationNone.
    const CardCombination& GetHandCombination(const std::array<Card, 5>& hand);
    // The matching row's column for the bet (1..4, any other bet reads column 5); 0 when no
    // row matches. The trainer's inner call: allocation-free.
    int GetCoinValueForHand(const std::array<int, 5>& hand, int betNumber);
    // The matching combination's class name, or "NONE".
    std::string GetHandCombinationID(const std::array<Card, 5>& hand);
    // Index of the first matching row for these codes, or -1.
    int GetRowIndexForHand(const std::array<int, 5>& hand);

    // The hand prepared last.
    const PreparedHand& Prepared() const { return prepared; }
    int currNumberOfWildCards() const { return prepared.currNumberOfWildCards; }
    const std::array<int, 5>& handRaw() const { return prepared.handRaw; }
    const std::array<int, 5>& orderedHand() const { return prepared.orderedHand; }
    std::span<const int> orderedHandNoDeuces() const { return prepared.OrderedHandNoDeuces(); }
    const std::array<int, 5>& modHand() const { return prepared.modHand; }
    std::span<const int> modHandNoDeuces() const { return prepared.ModHandNoDeuces(); }

  private:
    int FirstMatchingRow();
    void CompileRows();

    PreparedHand prepared;

    // The rows of the paytable last walked, as the numbers of their classes' rules, so that the
    // walk runs each built-in rule inline instead of through a virtual call. A row whose
    // combination object is not the one seen when compiling (or not a built-in class) takes the
    // virtual call, so a changed row is never judged by a stale rule.
    static constexpr std::size_t kCompiledRowCapacity = 32;
    const Paytable* compiledFor = nullptr;
    std::size_t compiledRowCount = 0;
    bool recompile = true;
    std::array<const CardCombination*, kCompiledRowCapacity> compiledCc{};
    std::array<std::uint8_t, kCompiledRowCapacity> compiledRule{};
};

}  // namespace vp

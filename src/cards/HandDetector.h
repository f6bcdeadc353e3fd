#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cards/Card.h"
#include "cards/Combinations.h"
#include "cards/Paytable.h"
#include "cards/PreparedHand.h"

namespace vp {

// Turns five cards or five codes into the prepared arrays, then walks the paytable's rows in
// order and stops at the first whose combination holds. Whoever evaluates owns a detector: the
// game's round, the trainer's searches, the analysis and the tools (one a thread).
class HandDetector {
  public:
    // Where the detector reports a row it reached whose combination has no rule
    // (CardCombination::kNotImplementedWarning). The evaluation core knows nothing of the
    // engine: whoever owns a detector hands in the log's warning (the game's round does so for
    // its own). Without one the line goes to standard error.
    using WarningSink = void (*)(std::string_view message);

    HandDetector() = default;
    explicit HandDetector(WarningSink sink) { SetWarningSink(sink); }

    static const CCNone& CardCombinationNone();

    // The variant to evaluate against; set before each evaluation.
    const Paytable* paytable = nullptr;
    void SetPaytable(const Paytable* p) { paytable = p; }
    // The detector keeps what it worked out from the paytable's rows; after replacing a row's
    // combination in place, call this before the next evaluation.
    void Invalidate() { recompile = true; }
    // Null goes back to standard error.
    void SetWarningSink(WarningSink sink) {
        warningSink = sink != nullptr ? sink : &WarnOnStandardError;
    }
    void ReportWarning(std::string_view message) const { warningSink(message); }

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
    int MatchingRow();
    void CompileRows();
    void BuildLookup();
    bool CompiledForCurrent() const;

    static void WarnOnStandardError(std::string_view message);

    PreparedHand prepared;
    WarningSink warningSink = &WarnOnStandardError;

    // The rows of the paytable last walked, as the numbers of their classes' rules, so that the
    // walk runs each built-in rule inline instead of through a virtual call. A row whose
    // combination object is not the one seen when compiling (or not a built-in class) takes the
    // virtual call, so a changed row is never judged by a stale rule.
    static constexpr std::size_t kCompiledRowCapacity = 32;
    std::uint64_t compiledSerial = 0;  // the Serial of the paytable compiled; 0: none yet
    const PaytableRow* compiledRows = nullptr;
    std::size_t compiledRowCount = 0;
    bool recompile = true;
    std::array<const CardCombination*, kCompiledRowCapacity> compiledCc{};
    std::array<std::uint8_t, kCompiledRowCapacity> compiledRule{};

    // Every built-in rule but one reads only the natural values with their counts, whether the
    // naturals share a suit, and the number of wild cards, so the first matching row is a
    // function of those. Two small tables map that key to the row, worked out once per paytable
    // by the rules themselves: naturals in one suit (so of different values) by their set of
    // values, all others by the rank of their sorted values among the multisets of their size.
    // Keys whose walk meets a rule that reads more (the dealt order) or a custom class keep the
    // walk.
    static constexpr std::int8_t kWalk = -2;
    static constexpr std::size_t kSuitedKeys = std::size_t{1} << 13;
    static constexpr std::size_t kMixedKeys = 6188 + 1820 + 455 + 91 + 13 + 1;
    bool lookupReady = false;
    std::array<std::int8_t, kSuitedKeys> suitedRows{};  // the row, -1 for none, kWalk to walk
    std::array<std::int8_t, kMixedKeys> mixedRows{};
    std::int8_t* LookupEntry(const PreparedHand& h);
};

}  // namespace vp

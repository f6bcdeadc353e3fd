#pragma once

// A second, deliberately plain hand detector used to check the production one. It prepares a
// hand step by step into freshly made arrays, exactly as the detector is described, and writes
// every combination rule out again from its definition without sharing any code with
// cards/Combinations.cpp. It is slow on purpose: it is the yardstick, not the product.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp::test {

// The prepared hand, one freshly allocated array per field. Prepared from codes, handRaw is the
// caller's array itself (it is not copied), so the hand must not outlive it; prepared from
// cards, it is the array of codes made in the first step, kept here.
struct LiteralHand {
    LiteralHand() = default;
    LiteralHand(LiteralHand&&) = default;
    LiteralHand& operator=(LiteralHand&&) = default;
    LiteralHand(const LiteralHand&) = delete;
    LiteralHand& operator=(const LiteralHand&) = delete;

    int currNumberOfWildCards = 0;
    std::span<const int> handRaw;
    std::vector<int> codesFromCards;
    std::vector<int> orderedHand;
    std::vector<int> orderedHandNoDeuces;
    std::vector<int> modHand;
    std::vector<int> modHandNoDeuces;
};

// From card codes (0..51, wild 999) or from cards.
LiteralHand LiteralPrepare(const std::array<int, 5>& codes);
LiteralHand LiteralPrepare(const std::array<Card, 5>& cards);

// The shared tests, as plainly as they are defined.
bool LiteralIsStraight(const LiteralHand& h);
bool LiteralIsFlush(const LiteralHand& h);
bool LiteralIsRoyalFlush(const LiteralHand& h);

using LiteralRule = bool (*)(const LiteralHand&);
// The rule of a combination class ("CCJacksOrBetter"); null for an unknown name.
LiteralRule LiteralRuleFor(std::string_view className);
// Every class that has a rule here (CCNone included).
std::span<const std::string_view> LiteralRuleNames();

struct LiteralResult {
    std::string combination;  // class name of the first matching row, or "NONE"
    int pay = 0;              // that row's column for the bet, 0 when none matches
};

// A paytable's rows (class names and their five columns as they stand) with the plain rules.
class LiteralEvaluator {
  public:
    explicit LiteralEvaluator(const Paytable& paytable);

    LiteralResult Evaluate(const std::array<int, 5>& codes, int betNumber) const;
    LiteralResult Evaluate(const std::array<Card, 5>& cards, int betNumber) const;
    // Prepares and walks the rows; the pay for the bet (1..4, any other bet reads column 5).
    int GetCoinValueForHand(const std::array<int, 5>& codes, int betNumber) const;
    // The first row whose rule holds for an already prepared hand, or -1.
    int FirstMatchingRow(const LiteralHand& h) const;
    const std::string& RowClassName(int row) const { return rows[row].className; }

  private:
    struct Row {
        std::string className;
        LiteralRule rule = nullptr;
        std::array<int, 5> pays{};
    };
    int PayFor(int row, int betNumber) const;
    std::vector<Row> rows;
};

}  // namespace vp::test

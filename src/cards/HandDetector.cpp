#include "cards/HandDetector.h"

#include "cards/CombinationRules.h"

namespace vp {

namespace {

// One number per combination class, in the order of the class list; kVirtualRule is any other
// class, whose rule is called through the object.
#define VP_RULE_ID(Class, Base, Constant) kRule##Class,
enum RuleId : std::uint8_t { VP_COMBINATIONS(VP_RULE_ID) kVirtualRule };
#undef VP_RULE_ID

#define VP_RULE_NAME(Class, Base, Constant) std::string_view{#Class},
constexpr std::string_view kRuleClassNames[] = {VP_COMBINATIONS(VP_RULE_NAME)};
#undef VP_RULE_NAME

std::uint8_t RuleIdOf(const CardCombination& cc) {
    const std::string_view name = cc.ClassName();
    for (std::size_t i = 0; i < std::size(kRuleClassNames); ++i) {
        if (kRuleClassNames[i] == name) return static_cast<std::uint8_t>(i);
    }
    return kVirtualRule;
}

inline bool RunRule(std::uint8_t rule, const CardCombination& cc, const PreparedHand& h) {
    switch (rule) {
#define VP_RULE_CASE(Class, Base, Constant) \
    case kRule##Class:                      \
        return rules::Rule##Class(h);
        VP_COMBINATIONS(VP_RULE_CASE)
#undef VP_RULE_CASE
        default:
            return cc.isCombination(h);
    }
}

}  // namespace

HandDetector& HandDetector::instance() {
    static HandDetector detector;
    return detector;
}

const CCNone& HandDetector::CardCombinationNone() {
    static const CCNone none;
    return none;
}

void HandDetector::CompileRows() {
    compiledFor = paytable;
    compiledRowCount = paytable->rows.size();
    recompile = false;
    compiledCc.fill(nullptr);
    compiledRule.fill(kVirtualRule);
    for (std::size_t i = 0; i < compiledRowCount && i < kCompiledRowCapacity; ++i) {
        const CardCombination* cc = paytable->rows[i].cc.get();
        compiledCc[i] = cc;
        compiledRule[i] = cc != nullptr ? RuleIdOf(*cc) : std::uint8_t{kVirtualRule};
    }
}

int HandDetector::FirstMatchingRow() {
    if (paytable == nullptr) return -1;
    const auto& rows = paytable->rows;
    const std::size_t n = rows.size();
    if (recompile || paytable != compiledFor || n != compiledRowCount) CompileRows();
    for (std::size_t i = 0; i < n; ++i) {
        const CardCombination& cc = *rows[i].cc;
        bool holds = false;
        if (i < kCompiledRowCapacity && &cc == compiledCc[i]) {
            holds = RunRule(compiledRule[i], cc, prepared);
        } else {
            holds = cc.isCombination(prepared);
            recompile = true;  // the rows changed since they were compiled
        }
        if (holds) return static_cast<int>(i);
    }
    return -1;
}

const CardCombination& HandDetector::GetHandCombination(const std::array<Card, 5>& hand) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return CardCombinationNone();
    return *paytable->rows[row].cc;
}

int HandDetector::GetCoinValueForHand(const std::array<int, 5>& hand, int betNumber) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return 0;
    const PaytableRow& r = paytable->rows[row];
    switch (betNumber) {
        case 1:
            return r.payColumn1;
        case 2:
            return r.payColumn2;
        case 3:
            return r.payColumn3;
        case 4:
            return r.payColumn4;
        default:
            return r.payColumn5;
    }
}

std::string HandDetector::GetHandCombinationID(const std::array<Card, 5>& hand) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return CardCombination::NONE;
    return std::string(paytable->rows[row].cc->ClassName());
}

int HandDetector::GetRowIndexForHand(const std::array<int, 5>& hand) {
    prepared.Prepare(hand);
    return FirstMatchingRow();
}

}  // namespace vp

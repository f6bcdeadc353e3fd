#include "cards/HandDetector.h"

#include <cstdio>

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

// The rules that never hold (declared combinations without a rule): reaching one of their rows
// is reported.
constexpr auto kUnimplemented = [] {
    std::array<bool, std::size(kRuleClassNames) + 1> table{};
    for (std::size_t i = 0; i < std::size(kRuleClassNames); ++i)
        table[i] = rules::HasNoRule(kRuleClassNames[i]);
    return table;
}();
constexpr bool Unimplemented(std::uint8_t rule) {
    return kUnimplemented[rule];
}
static_assert(Unimplemented(kRuleCCWildRoyalWith2s) && !Unimplemented(kRuleCCRoyalFlush) &&
              !Unimplemented(kVirtualRule));

// Rules that read more of the hand than the lookup's key, or are reported when reached: the
// rows from one of these on are walked each time.
constexpr bool KeyDecides(std::uint8_t rule) {
    return rule != kVirtualRule && rule != kRuleCCSequentialRoyalFlush && !Unimplemented(rule);
}

// binomial[n][k] = n choose k, for the rank of a sorted multiset of values.
constexpr auto kBinomial = [] {
    std::array<std::array<int, 6>, 18> b{};
    for (int n = 0; n < 18; ++n) {
        b[n][0] = 1;
        for (int k = 1; k < 6; ++k) b[n][k] = n == 0 ? 0 : b[n - 1][k - 1] + b[n - 1][k];
    }
    return b;
}();

// Where the multisets of each size start in the table of mixed-suit keys.
constexpr std::array<int, 6> kMixedOffset = {
    0, 1, 1 + 13, 1 + 13 + 91, 1 + 13 + 91 + 455, 1 + 13 + 91 + 455 + 1820};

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

void HandDetector::WarnOnStandardError(std::string_view message) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

const CCNone& HandDetector::CardCombinationNone() {
    static const CCNone none;
    return none;
}

void HandDetector::CompileRows() {
    compiledSerial = paytable->Serial();
    compiledRows = paytable->rows.data();
    compiledRowCount = paytable->rows.size();
    recompile = false;
    compiledCc.fill(nullptr);
    compiledRule.fill(kVirtualRule);
    for (std::size_t i = 0; i < compiledRowCount && i < kCompiledRowCapacity; ++i) {
        const CardCombination* cc = paytable->rows[i].cc.get();
        compiledCc[i] = cc;
        compiledRule[i] = cc != nullptr ? RuleIdOf(*cc) : std::uint8_t{kVirtualRule};
    }
    BuildLookup();
}

// A different paytable (told by its serial, which a paytable built later at the same address
// does not share), or rows added, removed or moved, recompile; a combination replaced in place
// needs Invalidate.
bool HandDetector::CompiledForCurrent() const {
    return !recompile && paytable->Serial() == compiledSerial &&
           paytable->rows.size() == compiledRowCount && paytable->rows.data() == compiledRows;
}

// The table entry for the prepared hand's key, or nullptr when no entry decides it (naturals
// of one suit that repeat a value, which no deck deals).
std::int8_t* HandDetector::LookupEntry(const PreparedHand& h) {
    if (h.naturalsInOneSuit) {
        if (!rules::NaturalsDiffer(h)) return nullptr;
        return &suitedRows[h.valueMask];
    }
    // Sorted values v0 <= v1 <= ... become the strictly rising v_i + i, ranked in the
    // combinatorial number system.
    const int n = h.NaturalCount();
    int index = kMixedOffset[n];
    for (int i = 0; i < n; ++i) index += kBinomial[h.modHand[i] + i][i + 1];
    return &mixedRows[index];
}

// One representative hand per key: every multiset of up to five natural values (at most four of
// a value), the rest wild; with two or more naturals, once all of one suit (when the values
// differ) and once spread over suits. Each is judged by walking the rows as the game would.
void HandDetector::BuildLookup() {
    lookupReady = false;
    if (compiledRowCount > kCompiledRowCapacity) return;
    suitedRows.fill(kWalk);
    mixedRows.fill(kWalk);

    const PreparedHand saved = prepared;
    std::array<int, 13> counts{};
    auto judge = [&](int naturals) {
        for (int oneSuit = 0; oneSuit < 2; ++oneSuit) {
            std::array<int, 5> codes{kWildCode, kWildCode, kWildCode, kWildCode, kWildCode};
            int k = 0;
            bool distinct = true;
            for (int v = 0; v < 13; ++v) {
                for (int c = 0; c < counts[v]; ++c) {
                    // Copies of a value take suits 0, 1, 2, 3; when spread, only the first card
                    // stays in suit 0.
                    const int suit = oneSuit ? 0 : (c > 0 ? c : (k == 0 ? 0 : 1));
                    codes[k++] = 13 * suit + v;
                }
                distinct = distinct && counts[v] <= 1;
            }
            if (oneSuit && !distinct) continue;
            if (!oneSuit && naturals < 2) continue;
            prepared.Prepare(codes);
            std::int8_t row = -1;
            for (std::size_t i = 0; i < compiledRowCount; ++i) {
                // The dealt order only matters for a natural royal flush; for every other key
                // the sequential royal cannot hold.
                if (compiledRule[i] == kRuleCCSequentialRoyalFlush &&
                    !(prepared.currNumberOfWildCards == 0 && prepared.naturalsInOneSuit &&
                      prepared.valueMask == 0x1F00u)) {
                    continue;
                }
                if (!KeyDecides(compiledRule[i])) {
                    row = kWalk;
                    break;
                }
                if (RunRule(compiledRule[i], *compiledCc[i], prepared)) {
                    row = static_cast<std::int8_t>(i);
                    break;
                }
            }
            if (std::int8_t* entry = LookupEntry(prepared)) *entry = row;
        }
    };
    // Depth-first over the values, choosing how many naturals of each.
    auto fill = [&](auto&& self, int value, int naturals) -> void {
        if (value == 13) {
            judge(naturals);
            return;
        }
        for (int c = 0; c <= 4 && naturals + c <= 5; ++c) {
            counts[value] = c;
            self(self, value + 1, naturals + c);
        }
        counts[value] = 0;
    };
    fill(fill, 0, 0);
    prepared = saved;
    lookupReady = true;
}

// The first matching row for the prepared hand, from the tables when they decide.
int HandDetector::MatchingRow() {
    if (paytable == nullptr) return -1;
    if (!CompiledForCurrent()) CompileRows();
    if (lookupReady) {
        if (const std::int8_t* entry = LookupEntry(prepared); entry != nullptr && *entry != kWalk) {
            return *entry;
        }
    }
    return FirstMatchingRow();
}

int HandDetector::FirstMatchingRow() {
    if (paytable == nullptr) return -1;
    const auto& rows = paytable->rows;
    const std::size_t n = rows.size();
    if (recompile || paytable->Serial() != compiledSerial || n != compiledRowCount) CompileRows();
    for (std::size_t i = 0; i < n; ++i) {
        const CardCombination& cc = *rows[i].cc;
        bool holds = false;
        if (i < kCompiledRowCapacity && &cc == compiledCc[i]) {
            holds = RunRule(compiledRule[i], cc, prepared);
            if (Unimplemented(compiledRule[i]))
                ReportWarning(CardCombination::kNotImplementedWarning);
        } else {
            holds = cc.isCombination(prepared);
            if (!cc.IsImplemented()) ReportWarning(CardCombination::kNotImplementedWarning);
            recompile = true;  // the rows changed since they were compiled
        }
        if (holds) return static_cast<int>(i);
    }
    return -1;
}

const CardCombination& HandDetector::GetHandCombination(const std::array<Card, 5>& hand) {
    prepared.Prepare(hand);
    const int row = MatchingRow();
    if (row < 0) return CardCombinationNone();
    return *paytable->rows[row].cc;
}

int HandDetector::GetCoinValueForHand(const std::array<int, 5>& hand, int betNumber) {
    prepared.Prepare(hand);
    const int row = MatchingRow();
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
    const int row = MatchingRow();
    if (row < 0) return CardCombination::NONE;
    return std::string(paytable->rows[row].cc->ClassName());
}

int HandDetector::GetRowIndexForHand(const std::array<int, 5>& hand) {
    prepared.Prepare(hand);
    return MatchingRow();
}

}  // namespace vp

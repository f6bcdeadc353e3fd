/*
 * Generates the member definitions of every listed combination class, making each virtual
 * isCombination a thin call to an inline rule.
 */
#include "cards/Combinations.h"

#include "cards/CombinationRules.h"

namespace vp {

// Token pasting picks the rule, so CC4Aces calls rules::RuleCC4Aces; a row without such a function
// does not compile.
#define VP_COMBINATION_RULE(Class, Base, Constant)                         \
    bool Class::isCombination(const PreparedHand& hand) const {            \
        return rules::Rule##Class(hand);                                   \
    }                                                                      \
    bool Class::IsImplemented() const {                                    \
        static constexpr bool implemented = !rules::HasNoRule(kClassName); \
        return implemented;                                                \
    }
VP_COMBINATIONS(VP_COMBINATION_RULE)
#undef VP_COMBINATION_RULE

}  // namespace vp

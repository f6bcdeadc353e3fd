/*
 * Declares one Paytable subclass per variant from a single list of names. VP_VARIANTS applies the
 * macro it is given to each name, and the same list yields the classes here, their constructors in
 * Variants.cpp and the factories in VariantCatalogue.cpp. A constructor finds its definition by
 * comparing kClassName with className, so a name in the list needs a row in kVariantDefinitions
 * with the same spelling.
 */
#pragma once

#include <string_view>

#include "cards/Paytable.h"
#include "variants/VariantTable.h"

namespace vp {

// The list puts nothing between its entries, so the macro passed as X brings its own separator, as
// VP_MAKER does with its trailing comma. The 39 names match kVariantCount; a new variant needs a
// line here, a row in the table and a higher count.
#define VP_VARIANTS(X)               \
    X(PT2WaysRoyal)                  \
    X(PTAcesAndEights)               \
    X(PTAcesAndFaces)                \
    X(PTAllAmerican)                 \
    X(PTBonusDrawPoker)              \
    X(PTBonusPoker)                  \
    X(PTBonusPokerDeluxe)            \
    X(PTDoubleAcesAndFaces)          \
    X(PTDoubleBonusDrawPoker)        \
    X(PTDoubleBonusPoker)            \
    X(PTDoubleDoubleAcesAndFaces)    \
    X(PTDoubleDoubleBonusPoker)      \
    X(PTDoubleDoubleBonusPokerPlus)  \
    X(PTDoubleDoubleDrawPoker)       \
    X(PTDoubleJackpotPoker)          \
    X(PTJacksOrBetter)               \
    X(PTRoyalAcesBonusPoker)         \
    X(PTSuperAcesBonusPoker)         \
    X(PTSuperDoubleBonus)            \
    X(PTSuperDoubleDoubleBonusPoker) \
    X(PTTensOrBetter)                \
    X(PTTripleBonusPoker)            \
    X(PTTripleBonusPokerPlus)        \
    X(PTTripleDoubleBonusPoker)      \
    X(PTTripleDoubleDrawPoker)       \
    X(PTUltraBonusPoker)             \
    X(PTWhiteHotAces)                \
    X(PTDeucesWild)                  \
    X(PTBonusDeucesWild)             \
    X(PTDeucesWildBonusPoker)        \
    X(PTDoubleBonusDeucesWild)       \
    X(PTDoubleDeucesWild)            \
    X(PTLooseDeuces)                 \
    X(PTSuperBonusDeucesWild)        \
    X(PTTripleDeucesWild)            \
    X(PTDeucesAndJokerPoker)         \
    X(PTDoubleJokerPoker)            \
    X(PTJokerPoker)                  \
    X(PTJokerPokerAcesOrBetter)

// Fills a paytable from its definition: a new combination object per row, the deck, the mode
// name and the deal event. Columns stay as declared until Init.
void BuildPaytable(Paytable& paytable, const VariantDefinition& definition);

// Each variant is a paytable that consists of its constructor.
#define VP_VARIANT_CLASS(Class)                                            \
    class Class : public Paytable {                                        \
      public:                                                              \
        static constexpr std::string_view kClassName = #Class;             \
        Class();                                                           \
        std::string_view ClassName() const override { return kClassName; } \
    };
// ClassName returns a view of a string literal, which stays valid after the paytable is destroyed.
VP_VARIANTS(VP_VARIANT_CLASS)
#undef VP_VARIANT_CLASS

}  // namespace vp

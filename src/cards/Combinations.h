/*
 * Turns one table of rows into the whole family of combination classes, each differing only in its
 * class name, display name, base and rule. The same table is expanded again where the members are
 * defined and where the name lookup tables are built, so a new row reaches all of them at once. It
 * needs a display constant in CardCombination and a function in the rules namespace named Rule
 * plus the class name; a class without a working rule must also be named in HasNoRule, or it
 * reports itself as implemented. Row order is the order in which class names are enumerated.
 */
#pragma once

#include "cards/CardCombination.h"

namespace vp {

// Every combination class: (class, base class, display-name constant). A class that derives
// from another combination keeps its base's rule under another name.
#define VP_COMBINATIONS(X)                                                         \
    X(CCNone, CardCombination, NONE)                                               \
    X(CCRoyalFlush, CardCombination, ROYAL_FLUSH)                                  \
    X(CCStraightFlush, CardCombination, STRAIGHT_FLUSH)                            \
    X(CC4OfAKind, CardCombination, FOUR_OF_A_KIND)                                 \
    X(CCFullHouse, CardCombination, FULL_HOUSE)                                    \
    X(CCFlush, CardCombination, FLUSH)                                             \
    X(CCStraight, CardCombination, STRAIGHT)                                       \
    X(CC3OfAKind, CardCombination, THREE_OF_A_KIND)                                \
    X(CCTwoPair, CardCombination, TWO_PAIR)                                        \
    X(CCJacksOrBetter, CardCombination, JACKS_OR_BETTER)                           \
    X(CCTensOrBetter, CardCombination, TENS_OR_BETTER)                             \
    X(CCKingsOrBetter, CardCombination, KINGS_OR_BETTER)                           \
    X(CCPairOfAces, CardCombination, PAIR_OF_ACES)                                 \
    X(CC4Aces, CardCombination, FOUR_ACES)                                         \
    X(CC4AcesOr8s, CardCombination, FOUR_ACES_OR_8s)                               \
    X(CC4AcesWithAny234, CardCombination, FOUR_ACES_WITH_ANY_TWO_THREE_FOUR)       \
    X(CC4AcesWithKQJ, CardCombination, FOUR_ACES_WITH_KQJ)                         \
    X(CC4AcesWithJQK, CC4AcesWithKQJ, FOUR_ACES_WITH_JQK)                          \
    X(CC4AcesWithAnyJQK, CC4AcesWithKQJ, FOUR_ACES_WITH_ANY_JQK)                   \
    X(CC42s3s4s, CardCombination, FOUR_2s_3s_4s)                                   \
    X(CC42s3s4sWithAce234, CardCombination, FOUR_2s_3s_4s_WITH_ACE_TWO_THREE_FOUR) \
    X(CC42sThru10s, CardCombination, FOUR_2s_THRU_10s)                             \
    X(CCFour2sThru10s, CardCombination, FOUR4_2s_THRU_10s)                         \
    X(CC45sThru10s, CardCombination, FOUR4_5s_THRU_10s)                            \
    X(CC45sThruKings, CardCombination, FOUR_FIVES_THRU_KINGS)                      \
    X(CC45sThruKingsPlusAce, CardCombination, FOUR_FIVES_THRU_KINGS_PLUS_ACE)      \
    X(CC35sThruKingsPlusAce, CardCombination, THREE_FIVES_THRU_KINGS_PLUS_ACE)     \
    X(CC4Sevens, CardCombination, FOUR_SEVENS)                                     \
    X(CC4JsQsKs, CardCombination, FOUR_Js_Qs_Ks)                                   \
    X(CC4KQJ, CardCombination, FOUR_K_Q_J)                                         \
    X(CC4KQJWithAceKQJ, CardCombination, FOUR_K_Q_J_WITH_ACE_K_Q_J)                \
    X(CC4JQKWithJQKA, CC4KQJWithAceKQJ, FOUR_Js_Qs_Ks_WITH_J_Q_K_A)                \
    X(CC5OfAKind, CardCombination, FIVE_OF_A_KIND)                                 \
    X(CC5OfAKindWith1Deuce, CardCombination, FIVE_OF_A_KIND_WITH_ONE_DEUCE)        \
    X(CC5Aces, CardCombination, FIVE5_ACES)                                        \
    X(CCFiveAces, CardCombination, FIVE_ACES)                                      \
    X(CC53s4s5s, CardCombination, FIVE_3s_4s_5s)                                   \
    X(CCFive345, CardCombination, FIVE_TRHEE_FOUR_FIVE)                            \
    X(CC56sThruKings, CardCombination, FIVE_6s_THRU_KINGS)                         \
    X(CCFive6K, CardCombination, FIVE_SIX_K)                                       \
    X(CC4Deuces, CardCombination, FOUR4_DEUCES)                                    \
    X(CCFourDeuces, CardCombination, FOUR_DEUCES)                                  \
    X(CC4DeucesWithJoker, CardCombination, FOUR_DEUCES_WITH_JOKER)                 \
    X(CC4DeucesWithAce, CardCombination, FOUR4_DEUCES_WITH_ACE)                    \
    X(CC4DeucesPlusAce, CC4DeucesWithAce, FOUR4_DEUCES_PLUS_ACE)                   \
    X(CCFourDeucesWithAce, CardCombination, FOUR_DEUCES_WITH_ACE)                  \
    X(CCNaturalRoyalFlush, CardCombination, NATURAL_ROYAL_FLUSH)                   \
    X(CCWildRoyalFlush, CardCombination, WILD_ROYAL_FLUSH)                         \
    X(CCRoyalFlushWithJoker, CardCombination, ROYAL_FLUSH_WITH_JOKER)              \
    X(CCHiRoyalFlush, CardCombination, HI_ROYAL_FLUSH)                             \
    X(CCLoRoyalFlush, CardCombination, LO_ROYAL_FLUSH)                             \
    X(CCSequentialRoyalFlush, CardCombination, SEQUENTIAL_ROYAL_FLUSH)             \
    X(CCRoyalFlushWithDeuce, CardCombination, ROYAL_FLUSH_WITH_DEUCES)             \
    X(CCWildRoyalWith2s, CardCombination, WILD_ROYAL_WITH_2S)

// The class name is the row's token turned into a string, so CC4Aces identifies itself as
// "CC4Aces" while its display name is "4 ACES". In a derived row the base constructor runs first
// and its display name is then overwritten: CC4AcesWithJQK starts as "4 ACES W/ K,Q,J" and ends as
// "4 ACES W/ J,Q,K". Such a class overrides ClassName too, so IsSameCombination tells it apart
// from its base. It also overrides isCombination, so sharing the base's rule depends on its own
// Rule function forwarding there, not on inheritance. The returned view refers to a string literal
// and outlives the object.
#define VP_COMBINATION_CLASS(Class, Base, Constant)                        \
    class Class : public Base {                                            \
      public:                                                              \
        static constexpr std::string_view kClassName = #Class;             \
        Class() { combinationName = CardCombination::Constant; }           \
        using CardCombination::isCombination;                              \
        bool isCombination(const PreparedHand& hand) const override;       \
        bool IsImplemented() const override;                               \
        std::string_view ClassName() const override { return kClassName; } \
    };
// Classes are declared in row order, and a base must be complete before it is derived from, so
// CC4KQJWithAceKQJ has to stay above CC4JQKWithJQKA. The rule members are only declared here,
// which keeps the inline rules out of code that merely needs the classes; their definitions come
// from expanding the same rows in the source file.
VP_COMBINATIONS(VP_COMBINATION_CLASS)
#undef VP_COMBINATION_CLASS

}  // namespace vp

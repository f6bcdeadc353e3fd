#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cards/PreparedHand.h"

namespace vp {

// Base of every hand combination. A combination's identity is its class name
// ("CCJacksOrBetter"); two objects are the same combination exactly when their class names are
// equal. Combinations keep no per-hand state: every rule reads the hand prepared last.
class CardCombination {
  public:
    // Display names, in declaration order.
    static inline const std::string NONE = "NONE";
    static inline const std::string ROYAL_FLUSH = "ROYAL FLUSH";
    static inline const std::string STRAIGHT_FLUSH = "STRAIGHT FLUSH";
    static inline const std::string ROYAL_FLUSH_NO_DEUCES = "ROYAL FLUSH NO DEUCES";
    static inline const std::string FLUSH = "FLUSH";
    static inline const std::string ROYAL_FLUSH_WITH_DEUCES = "ROYAL FLUSH W/ DEUCES";
    static inline const std::string SEQUENTIAL_ROYAL_FLUSH = "SEQUENTIAL ROYAL FLUSH";
    static inline const std::string NATURAL_ROYAL_FLUSH = "NATURAL ROYAL FLUSH";
    static inline const std::string ROYAL_FLUSH_WITH_JOKER = "ROYAL FLUSH W/ JOKER";
    static inline const std::string HI_ROYAL_FLUSH = "HI ROYAL FLUSH";
    static inline const std::string LO_ROYAL_FLUSH = "LO ROYAL FLUSH";
    static inline const std::string WILD_ROYAL_WITH_DEUCE = "WILD ROYAL W/ DEUCE";
    static inline const std::string WILD_ROYAL_WITH_2S = "WILD ROYAL W/2s";
    static inline const std::string WILD_ROYAL_FLUSH = "WILD ROYAL FLUSH";
    static inline const std::string FIVE_OF_A_KIND = "5 OF A KIND";
    static inline const std::string FULL_HOUSE = "FULL HOUSE";
    static inline const std::string STRAIGHT = "STRAIGHT";
    static inline const std::string THREE_OF_A_KIND = "3 OF A KIND";
    static inline const std::string TWO_PAIR = "TWO PAIR";
    static inline const std::string JACKS_OR_BETTER = "JACKS OR BETTER";
    static inline const std::string TENS_OR_BETTER = "TENS OR BETTER";
    static inline const std::string FOUR_DEUCES_WITH_ACE = "FOUR DEUCES W/ ACE";
    static inline const std::string FOUR4_DEUCES_WITH_ACE = "4 DEUCES W/ ACE";
    static inline const std::string FOUR4_DEUCES_PLUS_ACE = "4 DEUCES PLUS ACE";
    static inline const std::string FOUR_DEUCES = "FOUR DEUCES";
    static inline const std::string FIVE_OF_A_KIND_WITH_ONE_DEUCE = "5 OF A KIND W/ 1 DEUCE";
    static inline const std::string FOUR_OF_A_KIND = "4 OF A KIND";
    static inline const std::string FIVE_ACES = "FIVE ACES";
    static inline const std::string FIVE5_ACES = "5 ACES";
    static inline const std::string FIVE_TRHEE_FOUR_FIVE = "FIVE 3,4,5";
    static inline const std::string FIVE_SIX_K = "FIVE 6-K";
    static inline const std::string KINGS_OR_BETTER = "KINGS OR BETTER";
    static inline const std::string FOUR_2s_THRU_10s = "FOUR 2s THRU 10s";
    static inline const std::string FOUR4_DEUCES = "4 DEUCES";
    static inline const std::string FOUR_FIVES_THRU_KINGS = "4 5s THRU KINGS";
    static inline const std::string THREE_FIVES_THRU_KINGS_PLUS_ACE = "3 5s THRU KINGS PLUS ACE";
    static inline const std::string FOUR_FIVES_THRU_KINGS_PLUS_ACE = "4 5s THRU KINGS PLUS ACE";
    static inline const std::string FOUR_ACES_WITH_ANY_TWO_THREE_FOUR = "4 ACES W/ ANY 2,3,4";
    static inline const std::string FOUR_2s_3s_4s_WITH_ACE_TWO_THREE_FOUR =
        "4 2s, 3s, 4s W/ ACE,2,3,4";
    static inline const std::string FOUR_Js_Qs_Ks = "4 Js, Qs, Ks";
    static inline const std::string FOUR_ACES = "4 ACES";
    static inline const std::string FOUR_2s_3s_4s = "4 2s, 3s, 4s";
    static inline const std::string FOUR4_2s_THRU_10s = "4 2s THRU 10s";
    static inline const std::string FOUR4_5s_THRU_10s = "4 5s THRU 10s";
    static inline const std::string FOUR_K_Q_J_WITH_ACE_K_Q_J = "4 K,Q,J W/ ACE,K,Q,J";
    static inline const std::string FOUR_K_Q_J = "4 K,Q,J";
    static inline const std::string FIVE_3s_4s_5s = "5 3s, 4s, 5s";
    static inline const std::string FIVE_6s_THRU_KINGS = "5 6s THRU KINGS";
    static inline const std::string FOUR_ACES_WITH_KQJ = "4 ACES W/ K,Q,J";
    static inline const std::string FOUR_ACES_WITH_ANY_JQK = "4 ACES W/ ANY J,Q,K";
    static inline const std::string FOUR_ACES_WITH_JQK = "4 ACES W/ J,Q,K";
    static inline const std::string FOUR_Js_Qs_Ks_WITH_J_Q_K_A = "4 Js, Qs, Ks W/ J,Q,K,A";
    static inline const std::string FOUR_ACES_OR_8s = "4 ACES OR 8s";
    static inline const std::string FOUR_SEVENS = "4 SEVENS";
    static inline const std::string PAIR_OF_ACES = "PAIR OF ACES";
    static inline const std::string FOUR_DEUCES_WITH_JOKER = "4 DEUCES W/ JOKER";

    std::string combinationName;
    // The Ten..Ace codes of each suit; only the contents matter (8..12 are the spade royals).
    std::array<int, 5> club_rflush{8, 9, 10, 11, 12};
    std::array<int, 5> diamonds_rflush{21, 22, 23, 24, 25};
    std::array<int, 5> hearts_rflush{34, 35, 36, 37, 38};
    std::array<int, 5> spades_rflush{47, 48, 49, 50, 51};

    CardCombination() = default;
    CardCombination(const CardCombination&) = delete;
    CardCombination& operator=(const CardCombination&) = delete;
    virtual ~CardCombination() = default;

    // The rule, against a prepared hand. The base answers false, and so does a combination
    // that is declared but has no rule; such a combination is reported by the detector that
    // reaches its row (kNotImplementedWarning), not here: the rule touches nothing.
    virtual bool isCombination(const PreparedHand& hand) const;
    // False for the combinations that are declared but have no rule.
    virtual bool IsImplemented() const { return true; }
    static constexpr std::string_view kNotImplementedWarning = "Not jet implemented";

    const std::string& GetName() const { return combinationName; }
    virtual std::string_view ClassName() const { return "CardCombination"; }
    bool IsSameCombination(const CardCombination& other) const {
        return ClassName() == other.ClassName();
    }

    // Shared tests, also usable by code that holds a prepared hand.
    static int GetNumberOfCardsByValue(int value, std::span<const int> hand);
    static bool IsStraight(const PreparedHand& hand);
    static bool IsFlush(const PreparedHand& hand);
    static bool IsRoyalFlush(const PreparedHand& hand);

  private:
    static bool IsLowAceStraight(const PreparedHand& hand);
};

}  // namespace vp

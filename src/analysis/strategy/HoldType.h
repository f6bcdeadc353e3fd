#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/Deck.h"
#include "cards/Paytable.h"

namespace vp {

// The kinds of hold a strategy chart names, as a player reads them off the cards held.
//
// Cards of different values: in one suit (or a single natural with wild cards) a draw to a
// royal when every value is Ten..Ace, else to a straight flush when they fit in one straight,
// else to a flush; in several suits a draw to a straight (three cards or more that fit in one),
// else unsuited cards. "N to a ..." counts every card held, wild ones too.
enum class HoldCategory : std::uint8_t {
    DrawFive,       // nothing held
    WildsOnly,      // only wild cards
    Pat,            // all five held, named by the row they pay
    Kind,           // one value held more than once (wild cards make it more): pair, three, four
    KindKickers,    // one value held more than once and single values beside it
    TwoPair,        // two values held twice
    Royal,          // different values, one suit, all Ten..Ace
    StraightFlush,  // different values, one suit, in one straight
    Flush,          // different values, one suit
    Straight,       // three or four cards of different values, several suits, in one straight
    Unsuited,       // different values in several suits, not a straight draw
    Single,         // one natural card, no wild card
    Other,          // anything else (two values held twice with a wild card, ...)
};
inline constexpr int kHoldCategories = 13;

// What a line may say of a hold beyond its base (category, cards held, kickers):
//   Wilds            the number of wild cards held
//   InPlace          three or more cards to a natural royal, each where a royal in sequence
//                    (Ten..Ace from left to right) wants it (a row that pays for the order)
//   Row              the paytable row the five cards pay (Pat)
//   Rank             the value held more than once (Kind, KindKickers), or the one card (Single)
//   Ranks            the set of values held (draws, unsuited cards, two pair)
//   Kickers          the set of single values beside the repeated one (KindKickers)
//   High             the number of high cards held: the values whose pair pays
//   Straights        the number of straights the values held fit in (a wheel counts)
//   FlushPenalty     natural cards thrown away in the suit of a suited hold
//   StraightPenalty  natural cards thrown away of a value that one of those straights needs
enum class HoldFeature : std::uint8_t {
    Row,
    Rank,
    Ranks,
    Kickers,
    High,
    Straights,
    FlushPenalty,
    StraightPenalty,
    Wilds,
    InPlace
};
inline constexpr int kHoldFeatures = 10;

// The type of one hold of one deal. Penalty counts stop at 3.
struct HoldType {
    HoldCategory category = HoldCategory::DrawFive;
    std::uint8_t cards = 0;    // cards held
    std::uint8_t kickers = 0;  // KindKickers: single values beside the repeated one
    std::array<std::uint16_t, kHoldFeatures> feature{};

    std::uint16_t Get(HoldFeature f) const { return feature[static_cast<std::size_t>(f)]; }
    void Set(HoldFeature f, int v) {
        feature[static_cast<std::size_t>(f)] = static_cast<std::uint16_t>(v);
    }
    int Wilds() const { return Get(HoldFeature::Wilds); }
    // Category, cards and kickers: what a line names before any feature.
    std::uint32_t BaseKey() const;
    // Everything: equal keys, equal types.
    std::uint64_t Key() const;
};

// The features the lines of a category may name, in the order the derivation refines them.
std::span<const HoldFeature> FeaturesOf(HoldCategory category);

// A deal as the vocabulary reads it: for each dealt position the card's value (Two = 0 .. Ace =
// 12, -1 for a wild card) and suit (0..3).
struct DealCards {
    std::array<int, 5> value{};
    std::array<int, 5> suit{};
};

// The words of a chart for one paytable: which values are high, what the rows are called, how
// the wild cards are named, and the type of every hold of a deal.
class HoldVocabulary {
  public:
    explicit HoldVocabulary(const Paytable& paytable);

    DeckKind Deck() const { return deck; }
    int Rows() const { return static_cast<int>(rowLabels.size()) - 1; }
    // The row's label ("FULL HOUSE"); "nothing" for the slot after the last row.
    const std::string& RowLabel(int slot) const {
        return rowLabels[static_cast<std::size_t>(slot)];
    }
    const std::string& RowClass(int slot) const {
        return rowClasses[static_cast<std::size_t>(slot)];
    }
    // The values whose pair pays, as bits (Two = bit 0).
    int HighValues() const { return highValues; }
    int MaxWilds() const { return maxWilds; }

    // The deal of these deck indices (DeckModel numbering) in dealt order.
    DealCards Cards(const std::array<int, 5>& deckIndices) const;
    // The type of the hold `mask` (bit i keeps position i); patSlot is the row slot of all five
    // cards (used only for mask 31); inPlace says that the hold keeps exactly the deal's cards of
    // a natural royal, each where the royal in sequence wants it (see RoyalInPlace).
    HoldType TypeOf(const DealCards& deal, int mask, int patSlot, bool inPlace = false) const;

    // "2 deuces", "joker", "1 wild card".
    std::string WildText(int wilds) const;

  private:
    DeckKind deck = DeckKind::StandardDeck;
    int maxWilds = 0;
    int highValues = 0;
    std::vector<std::string> rowLabels;
    std::vector<std::string> rowClasses;
};

// For a paytable with a row for the royal in sequence: whether the hold `mask` of these deck
// indices in dealt order keeps three cards or more and exactly the deal's cards of one natural
// royal, each at its place in Ten..Ace from the left.
bool RoyalInPlace(const std::array<int, 5>& deckIndices, int mask, bool naturalTwos);

// The straights (of ten, the wheel among them) that a set of values fits in, and the values
// those straights hold together.
int StraightsContaining(int valueSet);
int StraightValuesAround(int valueSet);

// "A", "T", "2" for the values 12, 8, 0; and back (-1 for none).
char ValueChar(int value);
int ValueOfChar(char c);

}  // namespace vp

#pragma once

#include <cstdint>

namespace vp {

// A suit's value is the offset of its thirteen cards in the card index, so suit + value is 0..51.
enum class Suit : std::int32_t { Spade = 0, Heart = 13, Diamond = 26, Club = 39 };

// Two..Ace are the ranks 0..12. Joker and WildTwo are the wild cards; Nothing is no card at all
// (the card view shows a back for it).
enum class Value : std::int32_t {
    Two = 0,
    Three = 1,
    Four = 2,
    Five = 3,
    Six = 4,
    Seven = 5,
    Eight = 6,
    Nine = 7,
    Ten = 8,
    Jack = 9,
    Queen = 10,
    King = 11,
    Ace = 12,
    Joker = 13,
    WildTwo = 14,
    Nothing = 15,
};

// The code a wild card gets in evaluation, whatever its suit.
inline constexpr int kWildCode = 999;

// A card is a suit and a value. Cards carry no behaviour: the game moves them between the deck
// list, the draw pile and the hand.
struct Card {
    Suit suit = Suit::Spade;
    Value value = Value::Nothing;

    constexpr Card() = default;
    constexpr Card(Suit s, Value v) : suit(s), value(v) {}

    constexpr bool IsWild() const { return value == Value::Joker || value == Value::WildTwo; }
    // The evaluation code: the card index for a natural card, 999 for a wild one.
    constexpr int Code() const {
        return IsWild() ? kWildCode : static_cast<int>(suit) + static_cast<int>(value);
    }
};

// Same suit and value. Cards have no equality of their own in the game; this is for look-ups
// such as putting a chosen card on top of the pile.
constexpr bool SameCard(const Card& a, const Card& b) {
    return a.suit == b.suit && a.value == b.value;
}

}  // namespace vp

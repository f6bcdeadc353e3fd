/*
 * Builds the numbering of a deck's cards and translates cards back into it. DeckModel::For fills
 * the index-to-card and index-to-code tables and records the wild cards both as a list and as a
 * bit mask. IndexOf runs the same arithmetic backwards and consults that mask, and IndicesOfCards
 * applies it to a whole hand.
 */
#include "analysis/DeckModel.h"

namespace vp {

namespace {

// Block b must be the suit whose enum value is 13 * b, because IndexOf uses that value directly as
// the offset.
constexpr std::array<Suit, 4> kSuitByBlock = {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club};

}  // namespace

DeckModel DeckModel::For(DeckKind kind) {
    DeckModel m;
    m.kind = kind;
    const bool wildTwos = kind == DeckKind::DeucesWildDeck || kind == DeckKind::DeucesAndJokerDeck;
    const bool joker = kind == DeckKind::JokerDeck || kind == DeckKind::DeucesAndJokerDeck;
    m.size = joker ? 53 : 52;
    for (int i = 0; i < 52; ++i) {
        const int rank = i % 13;
        const Suit suit = kSuitByBlock[static_cast<std::size_t>(i / 13)];
        const bool wild = wildTwos && rank == 0;
        // With wild twos, i = 13 gives block 1 and rank 0: the heart WildTwo, coded kWildCode.
        m.card[i] = Card(suit, wild ? Value::WildTwo : static_cast<Value>(rank));
        m.code[i] = wild ? kWildCode : i;
        if (wild) {
            m.wildIndices[static_cast<std::size_t>(m.wildCount++)] = i;
            m.wildMask |= std::uint64_t{1} << i;
        }
    }
    if (joker) {
        m.card[52] = Card(Suit::Club, Value::Joker);
        m.code[52] = kWildCode;
        // Appended after the twos, so wildIndices stays ascending.
        m.wildIndices[static_cast<std::size_t>(m.wildCount++)] = 52;
        m.wildMask |= std::uint64_t{1} << 52;
    }
    return m;
}

int DeckModel::IndexOf(const Card& c) const {
    if (c.value == Value::Joker) return size == 53 ? 52 : -1;
    if (c.value == Value::Nothing) return -1;
    const int suit = static_cast<int>(c.suit);
    // Only 0, 13, 26 and 39 pass as offsets.
    if (suit % 13 != 0 || suit < 0 || suit > 39) return -1;
    const int rank = c.value == Value::WildTwo ? 0 : static_cast<int>(c.value);
    if (rank < 0 || rank > 12) return -1;
    const int index = suit + rank;
    // A wild two only in a deck with wild twos, a natural two only in one without.
    const bool wantWild = c.value == Value::WildTwo;
    if (rank == 0 && wantWild != IsWild(index)) return -1;
    return index;
}

bool DeckModel::IndicesOfCards(const std::array<Card, 5>& hand, std::array<int, 5>& indices) const {
    std::uint64_t used = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const int index = IndexOf(hand[i]);
        // On failure, indices already holds the cards before the rejected one.
        if (index < 0 || ((used >> index) & 1u)) return false;
        used |= std::uint64_t{1} << index;
        indices[i] = index;
    }
    return true;
}

}  // namespace vp

#pragma once

#include <array>
#include <cstdint>

#include "cards/Card.h"
#include "cards/Deck.h"

namespace vp {

// The cards of one deck kind as the analysis numbers them: index = suit offset + rank for the
// 52 suited cards (0..51, the card index of the game; in a deck with wild twos the two of each
// suit keeps its place, 0, 13, 26, 39), and 52 for the joker. Each index has its evaluation
// code: the index for a natural card, 999 for a wild one.
struct DeckModel {
    DeckKind kind = DeckKind::StandardDeck;
    int size = 52;                     // 52, or 53 with a joker
    std::array<int, 53> code{};        // evaluation code of each index
    std::array<Card, 53> card{};       // the card of each index
    int wildCount = 0;                 // wild cards in the deck
    std::array<int, 5> wildIndices{};  // their indices, ascending
    std::uint64_t wildMask = 0;        // bit i set when index i is wild

    static DeckModel For(DeckKind kind);

    // The index of a card of this deck, or -1 when the deck has no such card.
    int IndexOf(const Card& c) const;
    // The indices of five different cards of this deck, in their order; false when they are not.
    bool IndicesOfCards(const std::array<Card, 5>& hand, std::array<int, 5>& indices) const;
    bool IsWild(int index) const { return (wildMask >> index) & 1u; }
};

}  // namespace vp

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cards/Card.h"
#include "cards/Deck.h"

namespace vp {

// Card notation: rank 2-9, T, J, Q, K, A and suit s, h, d, c ("Jd", "Ts"); the joker is "X".
// In a deck with wild twos, "2h" is the Heart wild two.
std::string CardToText(const Card& card);
std::string HandToText(std::span<const Card> cards);

struct CardParse {
    std::optional<Card> card;
    std::string error;  // set when card is empty
};

// One card of this deck, or why the text is not one.
CardParse ParseCard(std::string_view text, const Deck& deck);

// Five different cards of this deck; the error names the problem when there are not.
bool ParseHand(std::span<const std::string> texts, const Deck& deck, std::array<Card, 5>& hand,
               std::string& error);
// The same from one line of text, cards separated by spaces or commas.
bool ParseHandLine(std::string_view line, const Deck& deck, std::array<Card, 5>& hand,
                   std::string& error);

}  // namespace vp

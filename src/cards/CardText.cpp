/*
 * Converts cards to short text and back, with the deck deciding which texts are valid. A line is
 * split into texts, the five texts are parsed one by one, and each parsed card is a copy of the
 * deck's own entry, so its wild or joker value comes from the deck and not from the text. Failures
 * travel back as a message, and the first one ends the parse.
 */
#include "cards/CardText.h"

#include <cctype>
#include <vector>

namespace vp {

namespace {

// The position of a letter is the numeric Value, '2' at 0, 'T' at 8, 'A' at 12; printing indexes
// by it and parsing casts it back, so the order must match the enum.
constexpr std::string_view kRanks = "23456789TJQKA";

char SuitLetter(Suit s) {
    switch (s) {
        case Suit::Spade:
            return 's';
        case Suit::Heart:
            return 'h';
        case Suit::Diamond:
            return 'd';
        case Suit::Club:
            return 'c';
    }
    return '?';
}

std::optional<Suit> SuitFromLetter(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 's':
            return Suit::Spade;
        case 'h':
            return Suit::Heart;
        case 'd':
            return Suit::Diamond;
        case 'c':
            return Suit::Club;
        default:
            return std::nullopt;
    }
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // The cast matters because a negative char is undefined input for isprint; unprintable
        // bytes become '?' so that the message stays readable.
        if (std::isprint(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            out += '?';
        }
    }
    return out + "\"";
}

}  // namespace

std::string CardToText(const Card& card) {
    if (card.value == Value::Joker) return "X";
    if (card.value == Value::Nothing) return "--";
    // A wild two has its own Value, which is no index into kRanks, so it is mapped to 0 and prints
    // like a natural two.
    const int rank = card.value == Value::WildTwo ? 0 : static_cast<int>(card.value);
    return std::string{kRanks[static_cast<std::size_t>(rank)], SuitLetter(card.suit)};
}

std::string HandToText(std::span<const Card> cards) {
    std::string out;
    for (const Card& c : cards) {
        if (!out.empty()) out += ' ';
        out += CardToText(c);
    }
    return out;
}

CardParse ParseCard(std::string_view text, const Deck& deck) {
    CardParse result;
    if (text == "X" || text == "x") {
        for (const Card& c : deck.cards) {
            if (c.value == Value::Joker) {
                result.card = c;
                return result;
            }
        }
        result.error = "this deck has no joker";
        return result;
    }
    // Ten is written "T", so "10h" is rejected here by its length.
    if (text.size() != 2) {
        result.error = "malformed card " + Quoted(text) +
                       " (expected rank 2-9,T,J,Q,K,A and suit s,h,d,c, or X)";
        return result;
    }
    const auto rankPos =
        kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    const std::optional<Suit> suit = SuitFromLetter(text[1]);
    if (rankPos == std::string_view::npos || !suit) {
        result.error = "malformed card " + Quoted(text) +
                       " (expected rank 2-9,T,J,Q,K,A and suit s,h,d,c, or X)";
        return result;
    }
    const Value natural = static_cast<Value>(rankPos);
    for (const Card& c : deck.cards) {
        // With wild twos in the deck, "2h" gives position 0, the natural Two, and still has to
        // match the Heart card stored as WildTwo.
        const bool twoMatches = natural == Value::Two && c.value == Value::WildTwo;
        if (c.suit == *suit && (c.value == natural || twoMatches)) {
            result.card = c;
            return result;
        }
    }
    result.error = "card " + Quoted(text) + " is not in the " + std::string(deck.ClassName());
    return result;
}

bool ParseHand(std::span<const std::string> texts, const Deck& deck, std::array<Card, 5>& hand,
               std::string& error) {
    if (texts.size() != 5) {
        error = "a hand is five cards, got " + std::to_string(texts.size());
        return false;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        CardParse p = ParseCard(texts[i], deck);
        if (!p.card) {
            error = p.error;
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (SameCard(hand[j], *p.card)) {
                error = "card " + Quoted(texts[i]) + " appears twice";
                return false;
            }
        }
        // Cards are stored as they are accepted, so a failure on the third text leaves the first
        // two in hand; use hand only after a true result.
        hand[i] = *p.card;
    }
    return true;
}

bool ParseHandLine(std::string_view line, const Deck& deck, std::array<Card, 5>& hand,
                   std::string& error) {
    std::vector<std::string> texts;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
            // Empty pieces are skipped, so "Jd, Ts" yields two texts despite the comma and space
            // together. The clear after the move puts cur back into a known empty state.
            if (!cur.empty()) texts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) texts.push_back(std::move(cur));
    return ParseHand(texts, deck, hand, error);
}

}  // namespace vp

/*
 * Builds the four fixed card lists and maps deck kinds to names and back. Each constructor fills
 * the inherited card list through one shared helper, which is why the decks keep the same suit and
 * value order. MakeDeck picks the class for a kind, and the name functions share one table of
 * strings, so a name from ClassName can be turned back into its kind.
 */
#include "cards/Deck.h"

#include <array>

namespace vp {

namespace {

constexpr std::array<Suit, 4> kDeckSuitOrder = {Suit::Club, Suit::Diamond, Suit::Heart,
                                                Suit::Spade};

void AppendSuits(std::vector<Card>& cards, bool wildTwos) {
    for (Suit s : kDeckSuitOrder) {
        // Relies on the natural values being numbered from 0 up to Ace without gaps: 13 values in
        // 4 suits give 52 cards.
        for (int v = 0; v <= static_cast<int>(Value::Ace); ++v) {
            Value value = static_cast<Value>(v);
            // Swapped in place, so a wild two keeps the position and suit of the two it replaces.
            if (wildTwos && value == Value::Two) value = Value::WildTwo;
            cards.emplace_back(s, value);
        }
    }
}

}  // namespace

std::string_view Deck::ClassName() const {
    return DeckClassName(Kind());
}

int Deck::NumberOfWildCards() const {
    int n = 0;
    for (const Card& c : cards) n += c.IsWild() ? 1 : 0;
    return n;
}

StandardDeck::StandardDeck() {
    cards.reserve(52);
    AppendSuits(cards, false);
}

DeucesWildDeck::DeucesWildDeck() {
    cards.reserve(52);
    AppendSuits(cards, true);
}

JokerDeck::JokerDeck() {
    cards.reserve(53);
    // Added before the suits, so every other card sits one index later than in StandardDeck: the
    // Diamond Two moves from 13 to 14.
    cards.emplace_back(Suit::Club, Value::Joker);
    AppendSuits(cards, false);
}

DeucesAndJokerDeck::DeucesAndJokerDeck() {
    cards.reserve(53);
    cards.emplace_back(Suit::Club, Value::Joker);
    AppendSuits(cards, true);
}

std::unique_ptr<Deck> MakeDeck(DeckKind kind) {
    switch (kind) {
        case DeckKind::StandardDeck:
            return std::make_unique<StandardDeck>();
        case DeckKind::DeucesWildDeck:
            return std::make_unique<DeucesWildDeck>();
        case DeckKind::JokerDeck:
            return std::make_unique<JokerDeck>();
        case DeckKind::DeucesAndJokerDeck:
            return std::make_unique<DeucesAndJokerDeck>();
    }
    // Reached only by a value outside the enumeration; DeckClassName falls back the same way.
    return std::make_unique<StandardDeck>();
}

std::string_view DeckClassName(DeckKind kind) {
    switch (kind) {
        case DeckKind::StandardDeck:
            return "StandardDeck";
        case DeckKind::DeucesWildDeck:
            return "DeucesWildDeck";
        case DeckKind::JokerDeck:
            return "JokerDeck";
        case DeckKind::DeucesAndJokerDeck:
            return "DeucesAndJokerDeck";
    }
    return "StandardDeck";
}

bool DeckKindFromName(std::string_view name, DeckKind& kind) {
    for (DeckKind k : {DeckKind::StandardDeck, DeckKind::DeucesWildDeck, DeckKind::JokerDeck,
                       DeckKind::DeucesAndJokerDeck}) {
        // The match is exact, including case; on failure the caller's kind is left untouched.
        if (DeckClassName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

}  // namespace vp

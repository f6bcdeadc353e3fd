#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cards/Card.h"

namespace vp {

enum class DeckKind { StandardDeck, DeucesWildDeck, JokerDeck, DeucesAndJokerDeck };

// A list of cards in deck order. The game round shuffles a copy; nothing deals from here.
class Deck {
  public:
    virtual ~Deck() = default;
    std::vector<Card> cards;

    virtual DeckKind Kind() const = 0;
    std::string_view ClassName() const;
    int NumberOfWildCards() const;

  protected:
    Deck() = default;
};

// Club Two..Club Ace, then Diamonds, Hearts and Spades.
class StandardDeck : public Deck {
  public:
    StandardDeck();
    DeckKind Kind() const override { return DeckKind::StandardDeck; }
};

// As StandardDeck, with each suit's two a wild two.
class DeucesWildDeck : public Deck {
  public:
    DeucesWildDeck();
    DeckKind Kind() const override { return DeckKind::DeucesWildDeck; }
};

// A Club-suited joker first, then the 52 natural cards.
class JokerDeck : public Deck {
  public:
    JokerDeck();
    DeckKind Kind() const override { return DeckKind::JokerDeck; }
};

// A Club-suited joker first, then the cards of DeucesWildDeck.
class DeucesAndJokerDeck : public Deck {
  public:
    DeucesAndJokerDeck();
    DeckKind Kind() const override { return DeckKind::DeucesAndJokerDeck; }
};

std::unique_ptr<Deck> MakeDeck(DeckKind kind);
std::string_view DeckClassName(DeckKind kind);
// "StandardDeck" and the other class names; false when the name is none of them.
bool DeckKindFromName(std::string_view name, DeckKind& kind);

}  // namespace vp

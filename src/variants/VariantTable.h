#pragma once

#include <array>
#include <string_view>

#include "cards/Deck.h"

namespace vp {

inline constexpr int kVariantCount = 39;
inline constexpr int kMaxVariantRows = 15;

struct VariantRowDefinition {
    std::string_view combination;  // class name, "CCRoyalFlush"
    std::array<int, 5> pays{};     // bets 1..5; a zero is filled by Paytable::Init
};

struct VariantDefinition {
    std::string_view className;  // "PTJacksOrBetter"
    std::string_view modeName;   // "JACKS OR BETTER"
    DeckKind deck = DeckKind::StandardDeck;
    std::array<VariantRowDefinition, kMaxVariantRows> rows{};

    int RowCount() const {
        int n = 0;
        while (n < kMaxVariantRows && !rows[n].combination.empty()) ++n;
        return n;
    }
};

// In catalogue order: the standard-deck variants, then the wild-card ones.
extern const std::array<VariantDefinition, kVariantCount> kVariantDefinitions;

}  // namespace vp

#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cards/CardText.h"
#include "cards/HandDetector.h"
#include "variants/VariantCatalogue.h"

namespace vp::test {

// Five cards of the variant's deck from text such as "3c Jd 7h Js 5c"; throws on a bad hand.
inline std::array<Card, 5> Hand(const Paytable& p, std::string_view text) {
    std::array<Card, 5> hand{};
    std::string error;
    if (!ParseHandLine(text, *p.deck, hand, error)) throw std::invalid_argument(error);
    return hand;
}

inline std::array<int, 5> Codes(const std::array<Card, 5>& hand) {
    std::array<int, 5> codes{};
    for (int i = 0; i < 5; ++i) codes[i] = hand[i].Code();
    return codes;
}

inline std::unique_ptr<Paytable> Variant(std::string_view name) {
    auto p = VariantCatalogue::Create(name);
    if (!p) throw std::invalid_argument("no variant " + std::string(name));
    return p;
}

}  // namespace vp::test

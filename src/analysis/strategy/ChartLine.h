#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/strategy/HoldType.h"

namespace vp {

// What a line says of one feature: the values it takes, in the order it prefers them, or the
// values it leaves out.
struct LineConstraint {
    HoldFeature feature = HoldFeature::Rank;
    bool exclude = false;
    std::vector<std::uint16_t> values;

    bool Allows(std::uint16_t v) const;
    // The place of v among the values (0 for a list of values left out).
    int PlaceOf(std::uint16_t v) const;
    bool operator==(const LineConstraint&) const = default;
};

// One line of a strategy chart: a base (category, cards held, kickers) and what it
// says of the features. A hold fits the line when its base is the line's and each of its
// features is allowed. A deal is played by the first line that one of its holds fits; of the
// holds that fit it, the one whose values come first in the line's lists (the first list
// first), then the one that keeps the higher cards, then the one that throws away fewer
// penalty cards.
struct ChartLine {
    HoldCategory category = HoldCategory::DrawFive;
    std::uint8_t cards = 0;
    std::uint8_t kickers = 0;
    std::vector<LineConstraint> constraints;  // one per feature at most, in FeaturesOf order

    // The line that every hold of this base fits.
    static ChartLine Base(const HoldType& t);
    std::uint32_t BaseKey() const;

    bool Fits(const HoldType& t) const;
    // Smaller is preferred, for holds that fit.
    std::uint64_t Preference(const HoldType& t) const;

    const LineConstraint* Find(HoldFeature f) const;
    // Sets what the line says of c.feature, keeping the features in order.
    void Constrain(LineConstraint c);
    void Unconstrain(HoldFeature f);
    bool operator==(const ChartLine&) const = default;
};

// The text of a line, such as "3 to a royal, AKQ or KQJ", "4 to a straight, inside, 3 high",
// "2 deuces: 4 to a straight flush, 3 straights", "stand pat on FULL HOUSE or FLUSH",
// "single card, J-K, no flush penalty". In a deck with wild cards a line that may hold them
// starts with how many: "no deuces: ", "1 or 2 deuces: ", "any deuces: " ("joker: ", "no joker:
// ", "joker or not: "; "1 wild card: "). ParseLine reads the same text back; it is false with a
// message naming the part it could not read.
std::string LineText(const ChartLine& line, const HoldVocabulary& vocabulary);
bool ParseLine(std::string_view text, const HoldVocabulary& vocabulary, ChartLine& line,
               std::string& error);

}  // namespace vp

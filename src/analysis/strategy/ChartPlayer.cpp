/*
 * Finds the chart line and hold by which a dealt hand is played. TypesOf turns the deal into 32
 * hold types, one per mask over the dealt positions. Choose takes the holds in TieOrder, matches
 * each against the lines from the first down and keeps the best, while LineOfHold does the
 * matching for one given hold. Both go through TypesOf, so both throw on a deal it cannot read.
 */
#include "analysis/strategy/ChartPlayer.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "analysis/OutcomeTables.h"
#include "analysis/strategy/ChartProblem.h"

namespace vp {

// The vocabulary must be initialised before deck, as the declaration order has it: its constructor
// throws for a paytable with no deck, before p.deck is read here.
ChartPlayer::ChartPlayer(const Paytable& p, std::vector<ChartLine> l)
    : paytable(p), vocabulary(p), deck(DeckModel::For(p.deck->Kind())), lines(std::move(l)) {
    for (const PaytableRow& row : paytable.rows) ordered = ordered || IsPositionDependent(*row.cc);
    detector.SetPaytable(&paytable);
}

DealCards ChartPlayer::TypesOf(const std::array<Card, 5>& dealt, std::array<HoldType, 32>& types) {
    std::array<int, 5> indices{};
    if (!deck.IndicesOfCards(dealt, indices)) {
        throw std::invalid_argument("a deal is five different cards of the variant's deck");
    }
    // The row of all five as the tables see them: in descending deck order, never the order a
    // royal in sequence reads.
    std::array<int, 5> codes{};
    std::array<int, 5> sorted = indices;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (std::size_t i = 0; i < 5; ++i) codes[i] = deck.code[static_cast<std::size_t>(sorted[i])];
    const int row = detector.GetRowIndexForHand(codes);
    const int patSlot = row < 0 ? vocabulary.Rows() : row;

    const DealCards cards = vocabulary.Cards(indices);
    for (int m = 0; m < 32; ++m) {
        const bool inPlace = ordered && RoyalInPlace(indices, m, !deck.IsWild(0));
        types[static_cast<std::size_t>(m)] = vocabulary.TypeOf(cards, m, patSlot, inPlace);
    }
    return cards;
}

int ChartPlayer::LineOfHold(const std::array<Card, 5>& dealt, int hold) {
    std::array<HoldType, 32> types;
    TypesOf(dealt, types);
    const HoldType& t = types[static_cast<std::size_t>(hold & 31)];
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Fits(t)) return static_cast<int>(i);
    return t.category == HoldCategory::DrawFive ? static_cast<int>(lines.size()) : -1;
}

ChartPlayer::Choice ChartPlayer::Choose(const std::array<Card, 5>& dealt) {
    std::array<HoldType, 32> types;
    const DealCards cards = TypesOf(dealt, types);
    std::array<int, 32> order{};
    TieOrder(cards, types, order);
    // Starts one past the draw-five fallback: with 3 lines it is 4 and the fallback is 3, so mask
    // 0, which is typed DrawFive, replaces it at the latest.
    Choice best{static_cast<int>(lines.size()) + 1, 0};
    std::uint64_t bestPreference = 0;
    for (int m : order) {
        const HoldType& t = types[static_cast<std::size_t>(m)];
        int line = static_cast<int>(lines.size()) + 1;
        std::uint64_t preference = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].Fits(t)) {
                line = static_cast<int>(i);
                preference = lines[i].Preference(t);
                break;
            }
        }
        if (line > static_cast<int>(lines.size()) && t.category == HoldCategory::DrawFive) {
            line = static_cast<int>(lines.size());
        }
        // A tie in both line and preference leaves the earlier hold in place, so the tie order
        // decides; accepting equals would play the last one instead.
        if (line < best.line || (line == best.line && preference < bestPreference)) {
            best = {line, m};
            bestPreference = preference;
        }
    }
    return best;
}

}  // namespace vp

/*
 * Values a hold by taking the exact values of all 32 holds from the advisor for the paytable and
 * bet, then picking out the one made and the best. Bad arguments, cards that do not fit and
 * exceptions all end as no value, so a hand can still be recorded.
 */
#include "history/HandValues.h"

#include <stdexcept>

#include "engine/Log.h"

namespace vp {

std::optional<HandValues> ExactHandValues::ValuesOf(const Paytable& paytable, int bet,
                                                    const std::array<Card, 5>& dealt,
                                                    int heldMask) {
    // The mask is also an index into the 32 values.
    if (heldMask < 0 || heldMask > 31 || bet < 1 || bet > 5) return std::nullopt;
    try {
        const HoldAdvisor& advisor = chooser_.AdvisorFor(paytable, bet);
        std::array<int, 5> indices{};
        if (!advisor.IndicesOfCards(dealt, indices)) return std::nullopt;
        const std::array<std::int64_t, 32> scaled = advisor.ScaledHoldValues(indices);
        const int best = HoldAdvisor::BestOf(scaled);
        const auto denominator = static_cast<double>(advisor.Denominator());
        HandValues v;
        v.heldMask = heldMask;
        v.bestMask = best;
        v.heldEV = static_cast<double>(scaled[static_cast<std::size_t>(heldMask)]) / denominator;
        v.bestEV = static_cast<double>(scaled[static_cast<std::size_t>(best)]) / denominator;
        // Compared before the division, so rounding cannot turn a tie into a mistake.
        v.mistake =
            scaled[static_cast<std::size_t>(heldMask)] < scaled[static_cast<std::size_t>(best)];
        return v;
    } catch (const std::exception& e) {
        Log::Warning(std::string("The hand's exact values cannot be worked out: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace vp

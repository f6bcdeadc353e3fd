/*
 * Finds what a hand's hold and its best hold were worth, trying the sources in order of how little
 * work they need: values already made for this deal, then finished tables of the same paytable,
 * then a count of the one deal. Each route ends in a CoachHoldValues, which FromValues turns into
 * the record. The valuer of the last route is kept between calls, so one hand's work serves the
 * next.
 */
#include "coach/CoachHandValues.h"

#include <exception>
#include <string>

#include "analysis/ExactHoldChooser.h"
#include "engine/Log.h"

namespace vp {

HandValues CoachHandValues::FromValues(const CoachHoldValues& values, int heldMask) {
    HandValues v;
    v.heldMask = heldMask;
    v.bestMask = values.bestMask;
    v.heldEV = values.Credits(heldMask);
    v.bestEV = values.Credits(values.bestMask);
    v.mistake = !values.Right(heldMask);
    return v;
}

std::optional<HandValues> CoachHandValues::ValuesOf(const Paytable& paytable, int bet,
                                                    const std::array<Card, 5>& dealt,
                                                    int heldMask) {
    if (heldMask < 0 || heldMask > 31 || bet < 1 || bet > 5) return std::nullopt;
    const Sources found = find_ ? find_(dealt, bet) : Sources{};
    if (found.dealValues != nullptr && found.dealValues->denominator > 0)
        return FromValues(*found.dealValues, heldMask);
    // Ready() is asked before AdvisorFor, which would otherwise wait for the build. A failed build
    // gives a null advisor and falls through to the direct count.
    if (found.tables != nullptr && found.tables->VariantName() == paytable.RecordName() &&
        found.tables->Ready()) {
        if (const HoldAdvisor* advisor = found.tables->AdvisorFor(bet)) {
            std::array<int, 5> indices{};
            // Of answers unknown cards with all-zero values, which would read as a tie and so as a
            // right hold; this test turns them into no values instead.
            if (!advisor->IndicesOfCards(dealt, indices)) return std::nullopt;
            return FromValues(CoachHoldValues::Of(*advisor, dealt), heldMask);
        }
    }
    const std::optional<CoachHoldValues> direct = Direct(paytable, bet, dealt);
    if (!direct) return std::nullopt;
    return FromValues(*direct, heldMask);
}

std::optional<CoachHoldValues> CoachHandValues::Direct(const Paytable& paytable, int bet,
                                                       const std::array<Card, 5>& dealt) {
    try {
        const std::uint64_t fingerprint = PaytableFingerprint(paytable);
        // Paytable and bet both belong to the valuer: going from bet 1 to bet 5 rebuilds it, while
        // a run of hands at one bet reuses it.
        if (!direct_ || directFingerprint_ != fingerprint || direct_->Bet() != bet) {
            direct_ = std::make_unique<DealValuer>(paytable, bet);
            directFingerprint_ = fingerprint;
        }
        std::array<int, 5> indices{};
        if (!direct_->Deck().IndicesOfCards(dealt, indices)) return std::nullopt;
        CoachHoldValues v;
        v.scaled = direct_->ScaledHoldValues(indices);
        v.denominator = direct_->Denominator();
        v.bestMask = HoldAdvisor::BestOf(v.scaled);
        return v;
    } catch (const std::exception& e) {
        Log::Warning(std::string("The hand's exact values cannot be worked out: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace vp

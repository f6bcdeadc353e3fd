/*
 * Adds up a list of hands into the figures of a session or variant. One pass in Of gathers sums,
 * winning rows and the bankroll curve, asking OptimalReturns for the return of each hand's variant
 * and bet; the ratios, the grade and the row order are derived from the sums afterwards. The hands
 * must come oldest first, as the curve follows their order.
 */
#include "history/HandStatistics.h"

#include <algorithm>
#include <exception>

#include "analysis/ReturnAnalysis.h"
#include "engine/Log.h"
#include "variants/VariantCatalogue.h"

namespace vp {

std::optional<double> OptimalReturns::Of(const std::string& variant, int bet) {
    const auto key = std::make_pair(variant, bet);
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    std::optional<double> value;
    if (bet >= 1 && bet <= 5 && VariantCatalogue::Find(variant) != nullptr) {
        try {
            const std::unique_ptr<Paytable> paytable = VariantCatalogue::Create(variant);
            value = AnalyzeReturn(*paytable, bet, 0).returnValue;
        } catch (const std::exception& e) {
            Log::Warning("The optimal return of " + variant + " cannot be worked out: " + e.what());
        }
    }
    // A missing value is kept as well, so a variant that is unknown or fails is not tried and
    // logged again for each hand.
    known_[key] = value;
    return value;
}

std::string HandStatistics::Grade(std::int64_t valued, std::int64_t mistakes, double costShare) {
    // The bounds are exclusive, so a share of exactly 0.005 is a "C". One mistake is enough to
    // lose the "A+", however little it cost.
    if (valued == 0) return "-";
    if (mistakes == 0) return "A+";
    if (costShare < 0.001) return "A";
    if (costShare < 0.005) return "B";
    if (costShare < 0.01) return "C";
    if (costShare < 0.02) return "D";
    return "F";
}

HandStatistics HandStatistics::Of(std::span<const HandRecord> hands, OptimalReturns& returns,
                                  std::optional<std::int64_t> startBankroll) {
    HandStatistics s;
    std::map<std::string, std::int64_t> rowCounts;
    double optimalPaid = 0;
    std::int64_t optimalStaked = 0;
    if (startBankroll) {
        s.bankroll.push_back(*startBankroll);
    } else if (!hands.empty()) {
        // Before the first hand: its bankroll less what it and its double-ups brought.
        const HandRecord& first = hands.front();
        // A bankroll of 1195 after a payout of 100 doubled to 200 on a stake of 5 gives 1195 - 100
        // - 100 + 5 = 1000.
        s.bankroll.push_back(first.bankroll - first.paid - first.DoubleUpNet() + first.staked);
    }
    for (const HandRecord& h : hands) {
        ++s.hands;
        s.staked += h.staked;
        s.paid += h.paid;
        if (h.paid > 0) {
            ++s.wins;
            ++rowCounts[h.combinationName.empty() ? h.combination : h.combinationName];
        }
        if (const std::optional<double> r = returns.Of(h.variant, h.bet)) {
            // Weighed by stake: 100 coins at 0.99 and 300 at 0.95 give 384 / 400 = 0.96. Hands
            // without a known return stay out of both sums.
            optimalPaid += *r * static_cast<double>(h.staked);
            optimalStaked += h.staked;
        }
        if (h.valued) {
            ++s.valued;
            if (h.mistake) {
                ++s.mistakes;
                s.costCredits += h.Cost();
                s.costCoins += h.Cost() * static_cast<double>(h.coinsPerBet);
            }
        }
        if (h.doubleUps > 0) {
            ++s.doubleUps;
            s.doubleUpNet += h.DoubleUpNet();
        }
        s.bankroll.push_back(h.bankroll);
    }
    // An empty list or a zero stake gives 0 instead of a division by zero.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    s.actualReturn = ratio(static_cast<double>(s.paid), static_cast<double>(s.staked));
    s.optimalKnown = optimalStaked > 0;
    s.optimalReturn = ratio(optimalPaid, static_cast<double>(optimalStaked));
    s.hitFrequency = ratio(static_cast<double>(s.wins), static_cast<double>(s.hands));
    s.mistakeRate = ratio(static_cast<double>(s.mistakes), static_cast<double>(s.valued));
    s.costShare = ratio(s.costCoins, static_cast<double>(s.staked));
    s.playingReturn = s.optimalReturn - s.costShare;
    s.grade = Grade(s.valued, s.mistakes, s.costShare);
    s.rows.assign(rowCounts.begin(), rowCounts.end());
    // The map hands the rows over sorted by name, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(s.rows.begin(), s.rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return s;
}

}  // namespace vp

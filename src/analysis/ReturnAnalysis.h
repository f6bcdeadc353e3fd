#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/DealClasses.h"
#include "analysis/HoldAdvisor.h"
#include "cards/Paytable.h"

namespace vp {

// The return of a paytable at a bet under optimal play, over the full cycle of deals.
//
// Every deal (2,598,960; 2,869,685 with a joker) is played with the hold of largest exact
// expected pay (ties to the smaller mask over the deal's cards in ascending deck order), and
// every final hand of that hold counts with its probability. Counts follow the published return
// tables: a deal weighs L = lcm(C(n, 0), .., C(n, 5)) for the n cards left after it (7,669,695
// for 47 cards, 8,561,520 for 48), so each final hand of a hold that draws j cards weighs
// L / C(n, j) and a 52-card cycle totals 19,933,230,517,200.
//
// For a position-dependent paytable each deal is also played in each of its 120 dealt orders,
// each weighing 1/120, and each final hand is ordered with probability 1/j! when its kept cards
// stand in place; those counts are kept exactly as integers on a scale of 14,400
// (CountScale()), and Count() divides it back out (the result may have a fraction).
struct ReturnAnalysis {
    struct Row {
        std::string combination;  // class name, "CCRoyalFlush"
        std::string label;        // display name, "ROYAL FLUSH"
        int pay = 0;              // credits at the bet
        std::int64_t scaledCount = 0;
    };

    std::string name;       // mode name
    std::string className;  // "PTJacksOrBetter", or "Paytable" for a file
    std::string deck;       // "StandardDeck"
    int bet = 5;
    int threads = 1;
    std::int64_t deals = 0;
    std::int64_t dealClasses = 0;
    std::int64_t countScale = 1;
    std::int64_t scaledTotal = 0;
    std::vector<Row> rows;           // in paytable order
    std::int64_t scaledNothing = 0;  // final hands that match no row
    double returnValue = 0;          // expected pay per credit bet: 0.995439043695...
    double sdPerCredit = 0;  // standard deviation of the pay per hand, in bets (credits / bet)
    double sdCredits = 0;    // the same in credits
    double seconds = 0;      // tables, deal classes and play, wall time

    // The published-convention count, probability and share of the return of a row.
    double Count(const Row& r) const;
    double Probability(const Row& r) const;
    double Return(const Row& r) const;
    double NothingCount() const;
    double NothingProbability() const;
    double TotalCount() const;
};

// Builds the paytable's tables and plays the full cycle with `threads` workers (0: all cores).
ReturnAnalysis AnalyzeReturn(const Paytable& paytable, int bet, int threads = 1);

// Plays the full cycle on an advisor's tables (not counted in `seconds`).
ReturnAnalysis AnalyzeReturn(const HoldAdvisor& advisor, const Paytable& paytable, int threads = 1);

// The same over chosen deals only (each class weighing its `deals`), for checks: the counts of
// one deal played optimally in each of its orders.
ReturnAnalysis AnalyzeDeals(const HoldAdvisor& advisor, const Paytable& paytable,
                            std::span<const DealClass> deals, int threads = 1);

}  // namespace vp

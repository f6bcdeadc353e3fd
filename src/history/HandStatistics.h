#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "history/HandHistory.h"

namespace vp {

// The return of a variant at a bet under optimal play (ReturnAnalysis), by class name; none
// for a variant this game does not know. Each pair is worked out once per object.
class OptimalReturns {
  public:
    std::optional<double> Of(const std::string& variant, int bet);

  private:
    std::map<std::pair<std::string, int>, std::optional<double>> known_;
};

// Figures over a list of hands, as the statistics screen and `vpoker stats` show them. Money in
// coins unless named credits; rates and returns as fractions (0.9954 for 99.54 %).
struct HandStatistics {
    std::int64_t hands = 0;
    std::int64_t staked = 0;  // coins bet
    std::int64_t paid = 0;    // coins the paytable paid (before any double-up)
    std::int64_t wins = 0;    // hands that paid
    double actualReturn = 0;  // paid / staked
    // Under optimal play at the bets made, weighed by the amount bet; 0 when not known.
    double optimalReturn = 0;
    bool optimalKnown = false;
    double hitFrequency = 0;  // wins / hands
    // Winning rows by their names on the paytable, with their counts, most frequent first.
    std::vector<std::pair<std::string, std::int64_t>> rows;
    std::int64_t valued = 0;  // hands whose exact values are known
    std::int64_t mistakes = 0;
    double mistakeRate = 0;        // mistakes / valued hands
    double costCredits = 0;        // sum of bestEV - heldEV over the mistakes
    double costCoins = 0;          // the same in coins at each hand's coin value
    double costShare = 0;          // costCoins / staked
    double playingReturn = 0;      // optimalReturn - costShare
    std::string grade;             // see Grade
    std::int64_t doubleUps = 0;    // hands whose payout went into a double-up
    std::int64_t doubleUpNet = 0;  // coins the double-ups added (negative: lost)
    // The bankroll from the start, then after each hand.
    std::vector<std::int64_t> bankroll;

    // startBankroll: the chart's first point; none: taken from the first hand.
    static HandStatistics Of(std::span<const HandRecord> hands, OptimalReturns& returns,
                             std::optional<std::int64_t> startBankroll = std::nullopt);
    // The grade of the share of the amount bet that mistakes gave away: "A+" none at all,
    // "A" under 0.1 %, "B" under 0.5 %, "C" under 1 %, "D" under 2 %, "F" from 2 %; "-" before
    // any hand has been valued.
    static std::string Grade(std::int64_t valued, std::int64_t mistakes, double costShare);
};

}  // namespace vp

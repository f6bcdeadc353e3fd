#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vp {

// The denomination as the credits button shows it: "5¢", "$1", "$250", "$1k", "$1M".
std::string DenominationText(std::int64_t coinsPerBet);

// A bankroll below this after a payout can only have come from wrapping past the top.
inline constexpr std::int64_t kBankrollWrapFloor = -4611686018427387904LL;  // -2^62

// coins + amount, kept at the 64-bit maximum when the sum wraps past it (or lands at or
// below the wrap floor).
std::int64_t AddToBankroll(std::int64_t coins, std::int64_t amount);
// credits x coinsPerBet, kept at the 64-bit maximum when the product does not fit.
std::int64_t CreditsToCoins(std::int64_t credits, std::int64_t coinsPerBet);

// What an amount of coins adds to the table's two meters at this denomination: the cash and
// the credits, "+$5.00 \u00b7 100 CREDITS" for 500 coins at 5\u00a2 ("1 CREDIT" for one). Less than
// one credit shows the cash alone ("+$0.50" at $1). Gifts and rewards are counted in coins;
// this is the line beside them that says what the player sees arrive.
std::string CoinsInMeterUnits(std::int64_t amount, std::int64_t coinsPerBet);

// "100 CREDITS", "1 CREDIT", with the culture's digit grouping ("24,691,357 CREDITS").
std::string CreditsText(std::int64_t credits);

// Credits missing for a bet, counted as the credit meter counts them (a remainder of coins is
// not a credit): 1 credit on the meter against bet 5 is 4 missing. 0 when the bet is covered.
std::int64_t MissingCredits(std::int64_t coins, int bet, std::int64_t coinsPerBet);

// The largest bet up to `bet` that the bankroll covers at this denomination (the bet itself when
// it is covered); when not even one credit is, the largest smaller coin value of coinValues
// with the largest bet up to `bet` that it covers. bet 0 when nothing fits.
struct AffordableBet {
    int bet = 0;
    std::int64_t coinsPerBet = 0;
};
AffordableBet LargestAffordableBet(std::int64_t coins, int bet, std::int64_t coinsPerBet,
                                   std::span<const std::int64_t> coinValues);

// The stored "coins" text as a bankroll: a signed decimal, spaces around it allowed.
std::optional<std::int64_t> ParseBankroll(std::string_view text);

}  // namespace vp

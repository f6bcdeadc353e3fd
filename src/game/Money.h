#pragma once

#include <cstdint>
#include <optional>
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

// The stored "coins" text as a bankroll: a signed decimal, spaces around it allowed.
std::optional<std::int64_t> ParseBankroll(std::string_view text);

}  // namespace vp

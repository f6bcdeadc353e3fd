#include "game/Money.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/Culture.h"

namespace vp {

std::string DenominationText(std::int64_t n) {
    // Written into one buffer and copied out once; the longest text is "-9223372036854775808¢".
    char buffer[32];
    char* out = buffer;
    const auto put = [&out](std::string_view part) {
        for (const char c : part) *out++ = c;
    };
    const auto decimal = [&out](std::int64_t v) { out = std::to_chars(out, out + 21, v).ptr; };
    if (n <= 99) {
        decimal(n);
        put("\u00a2");
    } else if (n <= 99999) {
        put("$");
        decimal(n / 100);
    } else if (n <= 99999999) {
        put("$");
        decimal(n / 100000);
        put("k");
    } else {
        // Only the first digit: 100000000 and 1000000000 both read "$1M".
        put("$");
        char* first = out;
        decimal(n);
        out = first + 1;
        put("M");
    }
    return std::string(buffer, out);
}

std::int64_t AddToBankroll(std::int64_t coins, std::int64_t amount) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(coins, amount, &sum)) {
        // Only a payout can push the bankroll past the top; a stake never goes below the floor.
        return amount > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
    if (amount > 0 && sum <= kBankrollWrapFloor) return std::numeric_limits<std::int64_t>::max();
    return sum;
}

std::int64_t CreditsToCoins(std::int64_t credits, std::int64_t coinsPerBet) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(credits, coinsPerBet, &product))
        return std::numeric_limits<std::int64_t>::max();
    return product;
}

std::string CreditsText(std::int64_t credits) {
    std::string text = Culture::FormatNumber(credits);
    text += credits == 1 ? " CREDIT" : " CREDITS";
    return text;
}

std::string CoinsInMeterUnits(std::int64_t amount, std::int64_t coinsPerBet) {
    std::string text(1, '+');
    text += Culture::FormatCurrency(static_cast<double>(amount) / 100.0);
    const std::int64_t credits = coinsPerBet > 0 ? amount / coinsPerBet : 0;
    if (credits > 0) {
        text += " \u00b7 ";
        text += CreditsText(credits);
    }
    return text;
}

std::int64_t MissingCredits(std::int64_t coins, int bet, std::int64_t coinsPerBet) {
    if (coinsPerBet <= 0) return 0;
    const std::int64_t have = std::max<std::int64_t>(0, coins) / coinsPerBet;
    return std::max<std::int64_t>(0, bet - have);
}

AffordableBet LargestAffordableBet(std::int64_t coins, int bet, std::int64_t coinsPerBet,
                                   std::span<const std::int64_t> coinValues) {
    // The largest bet up to `limit` that the bankroll covers at `value` coins a credit.
    const auto fitting = [coins](int limit, std::int64_t value) {
        if (value <= 0 || coins < value) return 0;
        return static_cast<int>(std::min<std::int64_t>(limit, coins / value));
    };
    if (const int b = fitting(bet, coinsPerBet); b >= 1) return {b, coinsPerBet};
    AffordableBet best;
    for (const std::int64_t value : coinValues) {
        if (value >= coinsPerBet || value <= best.coinsPerBet) continue;
        if (const int b = fitting(bet, value); b >= 1) best = {b, value};
    }
    return best;
}

std::optional<std::int64_t> ParseBankroll(std::string_view text) {
    // Spaces around the number are dropped, as the platform's integer parse does: a stray
    // newline from an edited store must not cost the player the bankroll.
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return value;
}

}  // namespace vp

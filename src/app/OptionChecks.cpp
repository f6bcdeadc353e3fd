/*
 * Turns option text into numbers and refuses whatever is not wholly a number in range. The two
 * validators return an empty string to accept and a message to refuse, as CLI11 expects. Seeds go
 * through ParseSeed instead, and AddSeedOption throws a ValidationError when it gives nothing
 * back.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/PrintableText.h"

namespace vp {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + PrintableText(text, 40) + "\"";
}

// "1e+06" for a million, "86400" for a day: the bounds as a reader writes them.
std::string Short(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

CLI::Validator WholeNumberIn(long long min, long long max) {
    // The largest long long stands for no upper bound: WholeNumberIn(0) reads "of 0 or more",
    // WholeNumberIn(1, 5) "from 1 to 5".
    const std::string bounds = max == std::numeric_limits<long long>::max()
                                   ? "of " + std::to_string(min) + " or more"
                                   : "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, bounds](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            // from_chars stops at the first character it cannot use, so "12x" yields 12 with at on
            // the "x"; comparing at with end refuses it. A number too large for long long is
            // caught by ec.
            if (text.empty() || ec != std::errc() || at != end || v < min || v > max)
                return Quoted(text) + " is not a whole number " + bounds;
            return "";
        },
        bounds);
}

CLI::Validator NumberIn(double min, double max) {
    const std::string bounds = "from " + Short(min) + " to " + Short(max);
    return CLI::Validator(
        [min, max, bounds](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            // from_chars accepts "inf" and "nan", and nan would pass both range comparisons
            // because each is false for it, hence isfinite.
            if (text.empty() || ec != std::errc() || at != end || !std::isfinite(v) || v < min ||
                v > max)
                return Quoted(text) + " is not a number " + bounds;
            return "";
        },
        bounds);
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    // For an unsigned type from_chars takes no minus sign, so "-1" fails, and
    // 18446744073709551616, one past the maximum, is out of range.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return v;
}

void AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed,
                   const std::string& description) {
    // The lambda keeps a reference to seed, so the caller's variable must live until parsing is
    // done. It stays unset when the option is not given.
    command
        .add_option_function<std::string>(
            "--seed",
            [&seed](const std::string& text) {
                const auto v = ParseSeed(text);
                if (!v) {
                    throw CLI::ValidationError("--seed", Quoted(text) +
                                                             " is not a whole number from 0 to "
                                                             "18446744073709551615");
                }
                seed = *v;
            },
            description)
        ->type_name("S");
}

}  // namespace vp

#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vp {

// Checks of option values, for CLI11's check(): the text must read whole as a number within
// the bounds. Their refusals are one short line that shows the value escaped and cut short and
// the bounds as written here, never a double's 309 digits: "--coins: "-1" is not a whole
// number of 0 or more".
CLI::Validator WholeNumberIn(long long min, long long max = std::numeric_limits<long long>::max());
// A finite number (not nan, not inf) from min to max.
CLI::Validator NumberIn(double min, double max);

// A seed: a whole number from 0 to 2^64 - 1, written plainly (no sign, no spaces). The library's
// own conversion would wrap "-1" and numbers past 2^64 silently.
std::optional<std::uint64_t> ParseSeed(const std::string& text);
// Adds --seed to a command, read with ParseSeed; a bad seed is refused like any bad option.
void AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed,
                   const std::string& description);

}  // namespace vp

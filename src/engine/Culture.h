#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace vp {

// The device culture: its default date-and-time text (whole seconds, local time), currency and
// number formats. Chosen from LC_ALL / LANG at start-up, en-US when none is set.
class Culture {
  public:
    // "en-US", "de-DE", ... (also accepts POSIX forms such as "de_DE.UTF-8").
    static void Set(std::string_view name);
    static void SetFromEnvironment();
    static const std::string& Name();

    // The culture's default short date and long time of a local time, e.g. "12/23/2026 3:04:05 PM".
    static std::string FormatDateTime(Clock::TimePoint t);
    // The inverse; nullopt when the text does not parse in this culture (never throws).
    static std::optional<Clock::TimePoint> ParseDateTime(std::string_view text);
    // "{0:C}": currency with two decimals, e.g. "$20.00" or "20,00 €".
    static std::string FormatCurrency(double amount);
    // "{0:N0}": digit grouping without decimals, e.g. "1,000" or "1.000".
    static std::string FormatNumber(std::int64_t value);
};

}  // namespace vp

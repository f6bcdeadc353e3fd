#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace vp {

// The device culture (ICU): its default date-and-time text (whole seconds, local time),
// currency and number formats. Chosen from LC_ALL, then LANG at start-up; "C", "POSIX", unset
// or a language ICU has no data for give en-US. The formatters are made once per culture and
// kept. Safe to call from any thread.
class Culture {
  public:
    // "en-US", "de-DE", ... (also accepts POSIX forms such as "de_DE.UTF-8" or "de_DE@euro").
    // A language without a region gets its most likely one ("de" is de-DE).
    static void Set(std::string_view name);
    static void SetFromEnvironment();
    // The culture in use as a language tag, e.g. "en-US".
    static const std::string& Name();
    // The time zone that local times are in: an IANA id such as "Europe/Berlin", or "" for the
    // system's own (the default). Returns false, changing nothing, for an id ICU does not know.
    static bool SetTimeZone(std::string_view ianaId);

    // The culture's short date (with the full year) and medium time, with a plain space between
    // and inside: en-US "12/23/2026 3:04:05 PM", de-DE "23.12.2026 15:04:05". Sub-second parts
    // are dropped.
    static std::string FormatDateTime(Clock::TimePoint t);
    // The inverse; nullopt when the whole text does not parse in this culture (never throws).
    // Leading and trailing spaces are ignored; no-break spaces count as spaces.
    static std::optional<Clock::TimePoint> ParseDateTime(std::string_view text);
    // "{0:C}": the culture's currency, e.g. "$20.00" or "20,00\u00A0€" (ICU's no-break space);
    // halves round away from zero.
    static std::string FormatCurrency(double amount);
    // "{0:N0}": digit grouping without decimals, e.g. "1,000" or "1.000" (four-digit numbers
    // are grouped in every culture).
    static std::string FormatNumber(std::int64_t value);
};

}  // namespace vp

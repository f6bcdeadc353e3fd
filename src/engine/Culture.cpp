// Interim culture (en-US only); the ICU-backed culture replaces this file.
#include "engine/Culture.h"

#include <cstdio>

namespace vp {

namespace {
std::string& CultureName() {
    static std::string name = "en-US";
    return name;
}
}  // namespace

void Culture::Set(std::string_view name) {
    CultureName() = std::string(name);
}
void Culture::SetFromEnvironment() {}
const std::string& Culture::Name() {
    return CultureName();
}
std::string Culture::FormatDateTime(Clock::TimePoint t) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
std::optional<Clock::TimePoint> Culture::ParseDateTime(std::string_view text) {
    try {
        return Clock::TimePoint{std::chrono::seconds{std::stoll(std::string(text))}};
    } catch (...) {
        return std::nullopt;
    }
}
std::string Culture::FormatCurrency(double amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "$%.2f", amount);
    return buf;
}
std::string Culture::FormatNumber(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace vp

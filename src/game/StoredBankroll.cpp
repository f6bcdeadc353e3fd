#include "game/StoredBankroll.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "Halyard/PrefKeys.h"
#include "base/PrintableText.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "game/Money.h"

namespace vp {

namespace {

constexpr std::int64_t kStartingCoins = 2000;
// How much of an unreadable value its log line shows.
constexpr std::size_t kShownBytes = 64;

// A REAL as a bankroll: only a whole number inside the 64-bit range.
std::optional<std::int64_t> WholeCoins(double real) {
    // 2^63 exactly: every double below it (and at or above its negative) converts safely.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(real) || real != std::trunc(real) || real >= kLimit || real < -kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(real);
}

std::string RealText(double real) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", real);
    return text;
}

// A free key beside "coins" for a value that cannot be read, named after the time it was
// found: "coins.unreadable-YYYYMMDD-HHMMSS", with "-2", "-3", ... when taken already.
std::string UnreadableKey(PreferenceStore& store) {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("coins.unreadable-") + stamp;
    std::string key = base;
    for (int n = 2; store.HasKey(key) && n < 1000; ++n) key = base + "-" + std::to_string(n);
    return key;
}

}  // namespace

std::int64_t ReadStoredBankroll() {
    using Type = PreferenceStore::StoredValue::Type;
    PreferenceStore& store = Preferences::Store();
    const std::optional<PreferenceStore::StoredValue> stored = store.Stored(PrefKeys::coins.Name());
    if (!stored || (stored->type == Type::Text && stored->text.empty())) {
        store.SetString(PrefKeys::coins.Name(), std::to_string(kStartingCoins));
        return kStartingCoins;
    }

    std::optional<std::int64_t> coins;
    std::string old;  // the value as a text, for the log and for keeping it aside
    switch (stored->type) {
        case Type::Text:
            coins = ParseBankroll(stored->text);
            old = stored->text;
            break;
        case Type::Integer:
            coins = stored->integer;
            old = std::to_string(stored->integer);
            break;
        case Type::Real:
            coins = WholeCoins(stored->real);
            old = RealText(stored->real);
            break;
    }

    if (coins) {
        // Stored as the game writes it from now on: the decimal text, nothing around it.
        const std::string text = std::to_string(*coins);
        if (stored->type != Type::Text) {
            Log::Info("The stored bankroll " + old + " was stored as a number, not as text; " +
                      "it is read as " + text + " coins and stored again as text");
        }
        if (stored->type != Type::Text || stored->text != text)
            store.SetString(PrefKeys::coins.Name(), text);
        return *coins;
    }

    // Nothing sensible can be read from it; the game goes on from a new bankroll rather than
    // stopping, and the old value stays in the store beside the key for whoever wants it back.
    const std::string aside = UnreadableKey(store);
    const std::string fresh = std::to_string(kStartingCoins);
    const std::pair<std::string_view, std::string_view> entries[] = {
        {aside, old}, {PrefKeys::coins.Name(), fresh}};
    store.SetStrings(entries);
    Log::Error("The stored bankroll \"" + PrintableText(old, kShownBytes) +
               "\" is not a number; it is kept under \"" + aside +
               "\" and play starts again from 2000 coins");
    return kStartingCoins;
}

}  // namespace vp

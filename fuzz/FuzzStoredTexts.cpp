// The texts the game keeps in the preference store and reads back at start-up: the bankroll
// "coins", the record of the round in play, the dates of the gift countdown (in several
// cultures, calendars and digit sets) and the notification table "RegisteredNotifications".
// The first byte picks which; the rest is the stored text. Whatever it holds, the reader falls back
// soundly, and what the game writes back is again what it reads.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Halyard/PrefKeys.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "notifications/NotificationTracker.h"
#include "rewards/CoinGift.h"

namespace {

constexpr const char* kCultures[] = {"en-US", "de-DE", "ja-JP", "ar-EG", "fa-IR", "th-TH"};

void Check(bool ok) {
    if (!ok) std::abort();
}

void Bankroll(const std::string& text) {
    const auto parsed = vp::ParseBankroll(text);
    if (parsed) Check(vp::ParseBankroll(std::to_string(*parsed)) == parsed);
    // A fresh store each time: an unreadable bankroll is kept aside under a key of its own.
    vp::Preferences::OpenInMemory();
    vp::PrefKeys::coins.Set(text);
    vp::GameRound::LoadBankroll();
    // The bankroll is the stored number, or a fresh start; the store holds it as its text.
    Check(parsed ? vp::GameRound::coins == *parsed : vp::GameRound::coins == 2000);
    Check(vp::PrefKeys::coins.Get() == std::to_string(vp::GameRound::coins));
}

void RoundInPlay(const std::string& text) {
    vp::PrefKeys::coins.Set("1975");
    vp::PrefKeys::roundInPlay.Set(text);
    vp::GameRound::LoadBankroll();
    const std::string stored = vp::PrefKeys::roundInPlay.Get();
    // Kept whole for the table, or gone (its stake given back, or nothing to give back).
    Check(vp::GameRound::coins >= 1975);
    Check(vp::PrefKeys::coins.Get() == std::to_string(vp::GameRound::coins));
    if (vp::GameRound::ResumableRound) {
        Check(stored == text && vp::GameRound::coins == 1975);
        // What the game would write of it reads back the same.
        const std::string written = vp::GameRound::ResumableRound->ToText();
        const vp::RoundReading again = vp::RoundRecord::Read(written);
        Check(again.record && again.record->ToText() == written);
    } else {
        Check(stored.empty());
    }
    vp::GameRound::ResumableRound.reset();
}

void Date(const std::string& text, std::uint8_t culture) {
    vp::Culture::Set(kCultures[culture % std::size(kCultures)]);
    const auto when = vp::Culture::ParseDateTime(text);
    if (when) {
        const std::string written = vp::Culture::FormatDateTime(*when);
        const auto back = vp::Culture::ParseDateTime(written);
        Check(back.has_value() && vp::Culture::FormatDateTime(*back) == written);
    }
    vp::PrefKeys::coinGiftFirstTimer.Set(1);
    vp::PrefKeys::secondsToWait.Set(vp::CoinGift::GIFT_SECONDS);
    vp::PrefKeys::giftCountdownStartTime.Set(text);
    Check(vp::CoinGift::getInstance().getRemainingSeconds() >= 0);
}

void Notifications(const std::string& text) {
    vp::Culture::Set("en-US");
    vp::PrefKeys::RegisteredNotifications.Set(text);
    vp::NotificationTracker::LoadData();
    vp::NotificationTracker::ClearRegisteredNotifications();
    const auto kept = vp::NotificationTracker::notificationTriggerDates.Ref();
    for (const auto& [id, when] : kept) (void)vp::NotificationTracker::RemainingSeconds(when);
    // What was stored is read back whole.
    vp::NotificationTracker::LoadData();
    Check(vp::NotificationTracker::notificationTriggerDates.size() == kept.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Each input is read by a run of its own, as at a start of the game.
    const auto run = vp::EngineContext::Make();
    const vp::EngineContext::Scope in(*run);
    vp::Log::SetConsoleLevel(vp::LogLevel::Error);
    vp::Preferences::OpenInMemory();
    vp::Culture::SetTimeZone("Europe/Berlin");
    vp::Clock::SetFixed(vp::Clock::TimePoint(std::chrono::seconds(1798000000)));
    switch (data[0] % 3) {
        case 0:
            // (The seeds of the other texts all begin below 0x80.)
            if (data[0] >= 0x80) {
                RoundInPlay(text);
            } else {
                Bankroll(text);
            }
            break;
        case 1:
            Date(text, static_cast<std::uint8_t>(data[0] / 3));
            break;
        default:
            Notifications(text);
            break;
    }
    return 0;
}

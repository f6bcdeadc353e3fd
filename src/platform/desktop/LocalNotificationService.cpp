/*
 * Keeps a schedule of local notifications in memory and mirrors it in a JSON file. The public
 * methods that use the schedule call EnsureLoaded first, and those that change it call Save
 * afterwards. Update moves due entries from pending_ to delivered_ and posts them through Post.
 * The delivered list serves SetLaunchNotification, which prepares the intent that GetLastIntent
 * hands out. There is no locking, so calls have to come from one thread.
 */
#include "platform/desktop/LocalNotificationService.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/DataDirectory.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "platform/desktop/DesktopNotifier.h"

namespace vp {

namespace {

using nlohmann::json;

// Delivered notifications kept, newest last, so that a later launch can name the one it came
// from.
constexpr std::size_t kDeliveredKept = 16;

// Fractions of a second are cut off: a time of 10.9 seconds is stored as 10, so after a reload a
// notification may be due up to a second earlier.
std::int64_t ToSeconds(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

json ToJson(const ScheduledNotification& s) {
    const LocalNotification& n = s.notification;
    return json{{"id", s.id},
                {"channel", s.channelId},
                {"title", n.title},
                {"text", n.text},
                {"fireTime", ToSeconds(n.fireTime)},
                {"color", n.color},
                {"smallIcon", n.smallIcon},
                {"autoCancel", n.autoCancel},
                {"intentData", n.intentData}};
}

// Reads the keys that ToJson writes. at() throws on a missing key and get on a wrong type, and
// EnsureLoaded then gives up the whole file. A newly required key would therefore make existing
// files unreadable.
ScheduledNotification FromJson(const json& j) {
    ScheduledNotification s;
    s.id = j.at("id").get<int>();
    s.channelId = j.at("channel").get<std::string>();
    LocalNotification& n = s.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.fireTime = Clock::TimePoint{std::chrono::seconds{j.at("fireTime").get<std::int64_t>()}};
    n.color = j.at("color").get<std::array<float, 4>>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.autoCancel = j.at("autoCancel").get<bool>();
    n.intentData = j.at("intentData").get<std::string>();
    return s;
}

json ChannelToJson(const NotificationChannel& c) {
    return json{{"id", c.id},
                {"name", c.name},
                {"description", c.description},
                {"importance", c.importance},
                {"canBypassDnd", c.canBypassDnd},
                {"canShowBadge", c.canShowBadge},
                {"enableLights", c.enableLights},
                {"enableVibration", c.enableVibration},
                {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Has to match ChannelToJson key by key; a missing or mistyped value throws here as well.
NotificationChannel ChannelFromJson(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    c.importance = j.at("importance").get<int>();
    c.canBypassDnd = j.at("canBypassDnd").get<bool>();
    c.canShowBadge = j.at("canShowBadge").get<bool>();
    c.enableLights = j.at("enableLights").get<bool>();
    c.enableVibration = j.at("enableVibration").get<bool>();
    c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
    return c;
}

}  // namespace

LocalNotificationService& LocalNotificationService::Instance() {
    return EngineContext::Current().Get<LocalNotificationService>();
}

// Loads once per path. When the data directory changes, the lists in memory are replaced by those
// of the new directory, not merged with them.
void LocalNotificationService::EnsureLoaded() {
    const std::filesystem::path path = DataDirectory::File("notifications.json");
    if (loaded_ && path == path_) return;
    // Marked as loaded before reading, so a missing or broken file gives an empty schedule and is
    // not tried again at every call.
    loaded_ = true;
    path_ = path;
    channels_.clear();
    pending_.clear();
    delivered_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    try {
        std::ifstream in(path_);
        const json j = json::parse(in);
        for (const json& c : j.at("channels")) channels_.push_back(ChannelFromJson(c));
        for (const json& s : j.at("scheduled")) pending_.push_back(FromJson(s));
        for (const json& s : j.at("delivered")) delivered_.push_back(FromJson(s));
    } catch (const std::exception& e) {
        // An entry may fail after others were read, so the partly filled lists are emptied.
        channels_.clear();
        pending_.clear();
        delivered_.clear();
        // Moved away because the next Save would otherwise replace the unreadable file and its
        // contents would be lost.
        std::filesystem::path aside = path_;
        aside += ".unreadable";
        std::filesystem::rename(path_, aside, ec);
        Log::Error("Notification schedule " + path_.string() + " is unreadable (" + e.what() +
                   "); set aside as " + aside.filename().string() +
                   ", starting with an empty schedule");
    }
}

// Writes the whole schedule to a temporary file and renames it over the real one, so a failed
// write leaves the former file in place. The lists in memory stay as they are after a failure, and
// the next Save writes them again.
void LocalNotificationService::Save() {
    json j{{"channels", json::array()}, {"scheduled", json::array()}, {"delivered", json::array()}};
    for (const auto& c : channels_) j["channels"].push_back(ChannelToJson(c));
    for (const auto& s : pending_) j["scheduled"].push_back(ToJson(s));
    for (const auto& s : delivered_) j["delivered"].push_back(ToJson(s));
    std::filesystem::path tmp = path_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << '\n';
        // Flushed before the check: an error in text still buffered would otherwise show up only
        // when the stream closes.
        out.flush();
        if (!out) {
            Log::Error("Notification schedule could not be written to " + path_.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path_, ec);
    if (ec) Log::Error("Notification schedule could not be written to " + path_.string());
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    EnsureLoaded();
    const bool known =
        std::any_of(channels_.begin(), channels_.end(),
                    [&](const NotificationChannel& c) { return c.id == channel.id; });
    // Registering a channel again changes nothing.
    if (known) return;
    // The first registration of an id wins; a later one with another name or importance is
    // ignored.
    channels_.push_back(channel);
    Save();
}

void LocalNotificationService::SendNotification(const LocalNotification& notification,
                                                const std::string& channelId, int id) {
    EnsureLoaded();
    std::erase_if(pending_, [id](const ScheduledNotification& s) { return s.id == id; });
    // A fire time already past is accepted, and the next Update posts it.
    pending_.push_back({id, channelId, notification});
    Save();
}

void LocalNotificationService::CancelNotification(int id) {
    EnsureLoaded();
    const auto before = pending_.size();
    std::erase_if(pending_, [id](const ScheduledNotification& s) { return s.id == id; });
    // Cancelling an unknown id leaves the file untouched. Notifications already delivered are not
    // affected.
    if (pending_.size() != before) Save();
}

std::optional<NotificationIntent> LocalNotificationService::GetLastIntent() {
    // The exchange empties launchIntent_, so a second call returns nullopt.
    return std::exchange(launchIntent_, std::nullopt);
}

void LocalNotificationService::SetLaunchNotification(int id) {
    EnsureLoaded();
    // Used when the id is in neither list: title and text are empty and the id itself serves as
    // the data, so id 7 gives "7".
    NotificationIntent intent{id, "", "", std::to_string(id)};
    // The most recent delivery of that id, else a pending one.
    for (auto it = delivered_.rbegin(); it != delivered_.rend(); ++it) {
        if (it->id == id) {
            intent = {id, it->notification.title, it->notification.text,
                      it->notification.intentData};
            launchIntent_ = intent;
            return;
        }
    }
    // SendNotification leaves at most one pending entry per id, so the loop needs no early exit.
    for (const auto& s : pending_) {
        if (s.id == id) {
            intent = {id, s.notification.title, s.notification.text, s.notification.intentData};
        }
    }
    launchIntent_ = intent;
}

// Meant to be called repeatedly. After a long pause the first call posts everything overdue, in
// the order of the list and not of the fire times. The file is written only when something was
// due.
void LocalNotificationService::Update() {
    EnsureLoaded();
    DesktopNotifier::Reap();
    const auto now = Clock::Now();
    // Due entries leave pending_ before any is posted, so a poster that schedules or cancels
    // during ShowToast cannot invalidate this loop.
    std::vector<ScheduledNotification> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->notification.fireTime <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    for (const auto& n : due) {
        delivered_.push_back(n);
        Post(n);
    }
    // With 15 kept and 3 newly delivered the list holds 18, so the 2 oldest at the front are
    // dropped.
    if (delivered_.size() > kDeliveredKept) {
        delivered_.erase(
            delivered_.begin(),
            delivered_.begin() + static_cast<std::ptrdiff_t>(delivered_.size() - kDeliveredKept));
    }
    // Saved after posting: if the run ends before this, the file still lists the entries as
    // scheduled and the next run posts them again.
    Save();
}

// poster_ is not owned, so its owner has to call SetPoster(nullptr) before destroying it.
void LocalNotificationService::Post(const ScheduledNotification& n) {
    if (poster_ != nullptr) {
        poster_->ShowToast(n.notification.title, n.notification.text);
    } else {
        Log::Info("Notification " + std::to_string(n.id) + ": " + n.notification.title + " - " +
                  n.notification.text);
    }
    // Sent in addition to the toast or log line, not in place of it.
    if (desktopNotifications_) DesktopNotifier::Notify(n.notification.title, n.notification.text);
}

// Returns a copy, so later changes to the schedule do not show in it.
std::vector<ScheduledNotification> LocalNotificationService::Pending() {
    EnsureLoaded();
    return pending_;
}

std::vector<NotificationChannel> LocalNotificationService::Channels() {
    EnsureLoaded();
    return channels_;
}

}  // namespace vp

/*
 * Turns JSON text into a FrameworkConfiguration and remembers which one is active. A file and the
 * built-in text both go through Parse, which gives each top-level section to its own reader. The
 * readers here share Section, which leaves a default alone when its key is missing and raises an
 * error naming key, section and origin when the value is wrong. Secrets from the environment are
 * laid over the result by Resolve and Active, not by Parse or Load. SetActivePath or SetActive
 * decides what Active returns later.
 */
#include "Halyard/FrameworkConfiguration.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "base/PrintableText.h"
#include "base/SmallFile.h"

#include "Halyard/MissingValueInConfigurationException.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "events/AnalyticsEventCatalogue.h"

namespace vp {

// Without extern, a const at namespace scope would be private to this translation unit and would
// need its value here.
extern const std::string_view kDefaultConfigurationText;

namespace {

using nlohmann::json;

// Gives only the kind for an error message, not the content, so a secret of the wrong kind is not
// quoted. Null is what remains once the other kinds are ruled out.
std::string KindOf(const json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

// Reads the keys of one section, naming the section and the file in every error. A key left
// out keeps the value it has; a key of the wrong kind raises.
class Section {
  public:
    // The value must already be known to be an object; each place that makes a Section checks this
    // first.
    Section(const json& object, std::string name, std::string_view origin)
        : j_(object), name_(std::move(name)), origin_(origin) {}

    // Builds one message from all the parts, such as "loadSeconds not found in
    // desktop.adNetwork.rewarded (origin: expected a number from 0 to 3600, found 9000)". Being
    // [[noreturn]], it lets callers use the value straight after their check.
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const {
        // The reason may quote what the file holds; a huge value is cut short.
        const std::string shown = reason.size() > 200 ? reason.substr(0, 200) + "..." : reason;
        // The key can come from the file too, as event names do, so it is cut to 80 characters.
        const std::string k =
            key.size() > 80 ? std::string(key.substr(0, 80)) + "..." : std::string(key);
        throw MissingValueInConfigurationException(k + " not found in " + name_ + " (" + origin_ +
                                                   ": " + shown + ")");
    }

    // Returns nullptr only for a key that is absent. A key written as null is found, and then
    // fails the caller's check of its kind instead of falling back to the default.
    const json* Find(std::string_view key) const {
        const auto it = j_.find(std::string(key));
        return it == j_.end() ? nullptr : &*it;
    }

    // Nothing is converted: 1 or "true" raises. A missing key leaves out untouched, which is how
    // the defaults survive.
    void Bool(std::string_view key, bool& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) Fail(key, "expected true or false, found " + KindOf(*v));
            out = v->get<bool>();
        }
    }
    void Text(std::string_view key, std::string& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_string()) Fail(key, "expected a text, found " + KindOf(*v));
            out = v->get<std::string>();
        }
    }
    void Number(std::string_view key, float& out, float min, float max) const {
        if (const json* v = Find(key)) {
            if (!v->is_number()) Fail(key, "expected a number, found " + KindOf(*v));
            const double d = v->get<double>();
            // Both limits are included: with a maximum of 3600, 3600 passes and 3600.5 raises. The
            // test is made in double before narrowing, and its negated form would refuse a NaN as
            // well.
            if (!(d >= min && d <= max)) {
                std::ostringstream s;
                s << "expected a number from " << min << " to " << max << ", found " << d;
                Fail(key, s.str());
            }
            out = static_cast<float>(d);
        }
    }
    // A missing child gives nullopt, while one of the wrong kind raises. The name grows by a dot
    // at each level, so "desktop" becomes "desktop.adNetwork".
    std::optional<Section> Child(std::string_view key) const {
        const json* v = Find(key);
        if (v == nullptr) return std::nullopt;
        if (!v->is_object()) Fail(key, "expected an object, found " + KindOf(*v));
        return Section(*v, name_ + "." + std::string(key), origin_);
    }
    // Keys that are neither known nor comments are most likely typing errors: worth a warning.
    void WarnUnknown(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : j_.items()) {
            // A leading underscore marks a comment. The empty test guards key[0], and an empty key
            // is reported as unknown.
            if (!key.empty() && key[0] == '_') continue;
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) {
                const std::string shown = key.size() > 80 ? key.substr(0, 80) + "..." : key;
                Log::Warning("Configuration " + origin_ + ": unknown key \"" + shown + "\" in " +
                             name_ + " is ignored");
            }
        }
    }
    const json& Json() const { return j_; }
    const std::string& Name() const { return name_; }
    const std::string& Origin() const { return origin_; }

  private:
    // Only a reference: the parsed document must outlive each Section made from it. Parse keeps it
    // in a local until all readers are done.
    const json& j_;
    std::string name_;
    std::string origin_;
};

void ReadSwitches(const Section& s, HLYSwitches& out) {
    // Keep this list in step with the reads below. A key that is read but not listed would take
    // effect and still be logged as ignored.
    s.WarnUnknown({"CloudSave", "Achievements", "Leaderboards", "Ads", "Sharing", "Notifications",
                   "Analytics", "isFireOS"});
    s.Bool("CloudSave", out.CloudSave);
    s.Bool("Achievements", out.Achievements);
    s.Bool("Leaderboards", out.Leaderboards);
    s.Bool("Ads", out.Ads);
    s.Bool("Sharing", out.Sharing);
    s.Bool("Notifications", out.Notifications);
    s.Bool("Analytics", out.Analytics);
    s.Bool("isFireOS", out.isFireOS);
}

// Rows keep the order of the file. A missing list gives an empty result, but one bad row raises
// and stops the whole load.
PlatformStringConfiguration ReadPlatformStrings(const Section& s) {
    s.WarnUnknown({"stringData"});
    PlatformStringConfiguration out;
    const json* rows = s.Find("stringData");
    if (rows == nullptr) return out;
    if (!rows->is_array()) s.Fail("stringData", "expected a list, found " + KindOf(*rows));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const json& row = (*rows)[i];
        // The index starts at 0, so an error in the third row names
        // "PlatformStringConfiguration.stringData[2]".
        const std::string rowName = "stringData[" + std::to_string(i) + "]";
        if (!row.is_object()) s.Fail(rowName, "expected an object, found " + KindOf(row));
        const Section r(row, s.Name() + "." + rowName, s.Origin());
        PlatformStringData data;
        r.WarnUnknown({"id", "stringIOS", "stringAndroid", "stringFireOS"});
        r.Text("id", data.id);
        r.Text("stringIOS", data.stringIOS);
        r.Text("stringAndroid", data.stringAndroid);
        r.Text("stringFireOS", data.stringFireOS);
        out.stringData.push_back(std::move(data));
    }
    return out;
}

// Fills one ad kind's unit ids. Without the section, or for a platform left out of it, the id
// already in out stays.
void ReadUnitIds(const Section& s, std::string_view key, AdConfigurationData& out) {
    const auto c = s.Child(key);
    if (!c) return;
    c->WarnUnknown({"iOSID", "androidID", "kindleFireID"});
    c->Text("iOSID", out.iOSID);
    c->Text("androidID", out.androidID);
    c->Text("kindleFireID", out.kindleFireID);
}

AdConfiguration ReadAds(const Section& s) {
    // Keys match by exact spelling, "intersitialAd" included; under any other spelling the ids are
    // not read and only a warning is logged.
    s.WarnUnknown({"intersitialAd", "unskippableVideoAd", "adNetworkSdkKey", "socialAdsHelper",
                   "scriptUpdater", "mediationHelper"});
    AdConfiguration out;
    ReadUnitIds(s, "intersitialAd", out.intersitialAd);
    ReadUnitIds(s, "unskippableVideoAd", out.unskippableVideoAd);
    s.Text("adNetworkSdkKey", out.adNetworkSdkKey);
    s.Text("socialAdsHelper", out.socialAdsHelper);
    s.Text("scriptUpdater", out.scriptUpdater);
    s.Text("mediationHelper", out.mediationHelper);
    return out;
}

// Accepts a name or a whole number, and gives Attribution when the key is missing. Names are
// case-sensitive.
AnalyticsProvider::ServiceProvider ReadProvider(const Section& s) {
    using SP = AnalyticsProvider::ServiceProvider;
    const json* v = s.Find("serviceProvider");
    if (v == nullptr) return SP::Attribution;
    if (v->is_string()) {
        const std::string name = v->get<std::string>();
        if (name == "EngineStats") return SP::EngineStats;
        if (name == "GameStats") return SP::GameStats;
        if (name == "Attribution") return SP::Attribution;
        if (name == "Debug") return SP::Debug;
        s.Fail("serviceProvider",
               "expected EngineStats, GameStats, Attribution or Debug, found \"" + name + "\"");
    }
    // True for 2 but not for 2.0, which is stored as a floating-point number and ends in the error
    // below.
    if (v->is_number_integer()) {
        // A number is taken as it stands: one outside the four providers is refused by the
        // analytics service's provider table when it starts.
        return static_cast<SP>(v->get<std::int32_t>());
    }
    s.Fail("serviceProvider", "expected a provider name or number, found " + KindOf(*v));
}

AnalyticsConfiguration ReadAnalytics(const Section& s) {
    s.WarnUnknown({"serviceProvider", "gameStatsObject", "attributionObject", "gameStatsKeys",
                   "eventTokens"});
    AnalyticsConfiguration out;
    out.serviceProvider = ReadProvider(s);
    s.Text("gameStatsObject", out.gameStatsObject);
    s.Text("attributionObject", out.attributionObject);
    if (const auto keys = s.Child("gameStatsKeys")) {
        keys->WarnUnknown({"gameKey", "secretKey"});
        keys->Text("gameKey", out.gameStatsKeys.gameKey);
        keys->Text("secretKey", out.gameStatsKeys.secretKey);
    }
    if (const auto tokens = s.Child("eventTokens")) {
        // The tokens as they will stand once these are applied: each named event must exist,
        // each token must be six lower-case letters or digits, and all must stay distinct.
        std::map<std::string, std::string> merged;
        // Starting from the tokens now in the catalogue lets a file that names a single event be
        // checked against all the others.
        for (const auto& e : AnalyticsEventCatalogue::All()) merged[std::string(e.name)] = *e.token;
        for (const auto& [name, value] : tokens->Json().items()) {
            if (!name.empty() && name[0] == '_') continue;
            if (merged.find(name) == merged.end()) tokens->Fail(name, "no such analytics event");
            if (!value.is_string()) tokens->Fail(name, "expected a text, found " + KindOf(value));
            const std::string token = value.get<std::string>();
            if (!AnalyticsEventCatalogue::IsValidToken(token))
                tokens->Fail(name, "a token is six lower-case letters or digits");
            // Only events named in the file go into the result; merged serves the check for
            // duplicates alone.
            out.eventTokens[name] = token;
            merged[name] = token;
        }
        // Checked once all tokens are in place, so that two events can swap tokens. Checked one by
        // one, the first would clash with the other's old token.
        std::set<std::string> seen;
        for (const auto& [name, token] : merged) {
            // The map is walked in name order, so of two events sharing a token the error names
            // the one that sorts later.
            if (!seen.insert(token).second)
                tokens->Fail(name, "token \"" + token + "\" is used by another event too");
        }
    }
    return out;
}

// Takes the optional section so that callers can pass Child's result directly; without one, the
// options stay as they are. The rewarded flag adds two keys, which under an interstitial would be
// reported as unknown and not read.
void ReadAdOptions(const std::optional<Section>& s, AdStandInOptions& out, bool rewarded) {
    if (!s) return;
    if (rewarded) {
        s->WarnUnknown({"fill", "loadFailure", "showFailure", "rewardAfterClose", "loadSeconds",
                        "videoSeconds"});
    } else {
        s->WarnUnknown({"fill", "loadFailure", "showFailure", "loadSeconds"});
    }
    s->Bool("fill", out.fill);
    s->Bool("loadFailure", out.loadFailure);
    s->Bool("showFailure", out.showFailure);
    s->Number("loadSeconds", out.loadSeconds, 0.0f, 3600.0f);
    if (rewarded) {
        s->Bool("rewardAfterClose", out.rewardAfterClose);
        s->Number("videoSeconds", out.videoSeconds, 0.0f, 3600.0f);
    }
}

StandInSettings ReadDesktop(const Section& s) {
    s.WarnUnknown({"runtimePlatform", "deviceModel", "adNetwork", "adMediation", "adOverlay",
                   "desktopNotifications"});
    StandInSettings out;
    s.Text("runtimePlatform", out.runtimePlatform);
    // An empty name is let through. Any other must match exactly, so "android" raises. The text
    // itself is kept, not the parsed value.
    if (!out.runtimePlatform.empty() && !ParseRuntimePlatform(out.runtimePlatform)) {
        s.Fail("runtimePlatform",
               "expected Editor, Android, IPhonePlayer, LinuxPlayer, WindowsPlayer or OSXPlayer, "
               "found \"" +
                   out.runtimePlatform + "\"");
    }
    s.Text("deviceModel", out.deviceModel);
    if (const auto network = s.Child("adNetwork")) {
        network->WarnUnknown({"interstitial", "rewarded"});
        ReadAdOptions(network->Child("interstitial"), out.adNetworkInterstitial, false);
        ReadAdOptions(network->Child("rewarded"), out.adNetworkRewarded, true);
    }
    if (const auto mediation = s.Child("adMediation")) {
        mediation->WarnUnknown({"interstitial", "rewarded"});
        ReadAdOptions(mediation->Child("interstitial"), out.mediationInterstitial, false);
        ReadAdOptions(mediation->Child("rewarded"), out.mediationRewarded, true);
    }
    if (const auto overlay = s.Child("adOverlay")) {
        overlay->WarnUnknown({"interstitialSeconds", "abortRewardedAfterSeconds"});
        // These two ranges start at -1, while the load and video times refuse negative numbers:
        // here -1 passes and -1.5 raises.
        overlay->Number("interstitialSeconds", out.adOverlay.interstitialSeconds, -1.0f, 3600.0f);
        overlay->Number("abortRewardedAfterSeconds", out.adOverlay.abortRewardedAfterSeconds, -1.0f,
                        3600.0f);
    }
    s.Bool("desktopNotifications", out.desktopNotifications);
    return out;
}

// Secrets may come from the environment instead of the file, so that a shared configuration
// file need not hold them.
void ApplyEnvironment(FrameworkConfiguration& c) {
    const auto take = [](const char* name, std::string& out) {
        // A variable that is set but empty counts as unset, so it cannot blank out a key from the
        // file.
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0') out = v;
    };
    // The environment only fills sections that exist: with no AdConfiguration in the text, the ad
    // key variable is ignored.
    if (c.ads) take("VPOKER_AD_NETWORK_SDK_KEY", c.ads->adNetworkSdkKey);
    if (c.analytics) {
        take("VPOKER_GAME_STATS_GAME_KEY", c.analytics->gameStatsKeys.gameKey);
        take("VPOKER_GAME_STATS_SECRET_KEY", c.analytics->gameStatsKeys.secretKey);
    }
}

// The file an entry point was given, and what it held when the entry point read it.
struct ActiveConfiguration {
    // Without a path, Active falls back to the built-in configuration.
    std::optional<std::filesystem::path> path;
    // Empty after SetActivePath, in which case Active reads the file again on each call.
    std::optional<FrameworkConfiguration> read;
};

// Belongs to the current engine context, so one has to exist before the active configuration is
// set or read.
ActiveConfiguration& ActiveSlot() {
    return EngineContext::Current().Get<ActiveConfiguration>();
}

}  // namespace

// An unknown name gives nullopt instead of raising, which leaves the error text to the caller.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    if (name == "Editor") return RuntimePlatform::Editor;
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "IPhonePlayer") return RuntimePlatform::IPhonePlayer;
    if (name == "LinuxPlayer") return RuntimePlatform::LinuxPlayer;
    if (name == "WindowsPlayer") return RuntimePlatform::WindowsPlayer;
    if (name == "OSXPlayer") return RuntimePlatform::OSXPlayer;
    return std::nullopt;
}

// Does not look at the environment, so the result holds just what the text and the defaults say.
// The origin is used only in messages.
FrameworkConfiguration ConfigurationFile::Parse(std::string_view text, std::string_view origin) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number past double
        throw MissingValueInConfigurationException(
            "configuration not found in " + std::string(origin) + " (not JSON: " + e.what() + ")",
            std::current_exception());
    }
    // Valid JSON such as [] or 5 gets this far, and Section can only work on an object.
    if (!doc.is_object()) {
        throw MissingValueInConfigurationException(
            "configuration not found in " + std::string(origin) + " (expected an object, found " +
            KindOf(doc) + ")");
    }
    const Section top(doc, "the configuration", origin);
    top.WarnUnknown({"HLYConfiguration", "PlatformStringConfiguration", "AdConfiguration",
                     "AnalyticsConfiguration", "desktop", "online", "social"});
    // Like Child, but without the parent's name, so that errors say "desktop.adNetwork" and not
    // "the configuration.desktop.adNetwork".
    const auto section = [&](std::string_view key) -> std::optional<Section> {
        const json* v = top.Find(key);
        if (v == nullptr) return std::nullopt;
        if (!v->is_object()) top.Fail(key, "expected an object, found " + KindOf(*v));
        return Section(*v, std::string(key), origin);
    };

    FrameworkConfiguration out;
    if (const auto s = section("HLYConfiguration")) ReadSwitches(*s, out.switches);
    if (const auto s = section("PlatformStringConfiguration"))
        out.platformStrings = ReadPlatformStrings(*s);
    // Ads and analytics stay empty when their section is missing, and ApplyEnvironment relies on
    // that to tell whether they exist.
    if (const auto s = section("AdConfiguration")) out.ads = ReadAds(*s);
    if (const auto s = section("AnalyticsConfiguration")) out.analytics = ReadAnalytics(*s);
    if (const auto s = section("desktop")) out.desktop = ReadDesktop(*s);
    // These two values are passed on whatever their kind, without the object check that the
    // sections above get.
    if (const json* v = top.Find("online")) out.online = OnlineSettings::FromJson(*v, origin);
    if (const json* v = top.Find("social")) out.social = SocialStandInOptions::FromJson(*v, origin);
    return out;
}

FrameworkConfiguration ConfigurationFile::Load(const std::filesystem::path& file) {
    // A configuration is a few kilobytes; a device or a huge file is none.
    const SmallFile read = ReadSmallFile(file, kMaxConfigurationFileBytes);
    // The shortened form of the path also becomes the origin in the errors and warnings of Parse.
    const std::string shown = PrintableText(file.string(), 200);
    // Handled apart from other read errors because the file may be readable and simply not be a
    // configuration.
    if (read.problem == SmallFile::Problem::TooLarge) {
        throw MissingValueInConfigurationException("configuration not found in " + shown + " (" +
                                                   read.Why(kMaxConfigurationFileBytes) +
                                                   ", not a configuration file)");
    }
    if (!read.ok()) {
        throw MissingValueInConfigurationException(
            "configuration not found in " + shown +
            " (the file cannot be read: " + read.Why(kMaxConfigurationFileBytes) + ")");
    }
    return Parse(read.text, shown);
}

// The built-in text passes the same checks as a file, so a mistake in it raises here too.
FrameworkConfiguration ConfigurationFile::Defaults() {
    return Parse(kDefaultConfigurationText, "the built-in configuration");
}

std::string_view ConfigurationFile::ExampleText() {
    return kDefaultConfigurationText;
}

FrameworkConfiguration ConfigurationFile::Resolve(
    const std::optional<std::filesystem::path>& file) {
    // Only a missing or empty path selects the defaults. A path that cannot be read raises, so a
    // mistyped name does not silently start with other settings.
    FrameworkConfiguration c = !file || file->empty() ? Defaults() : Load(*file);
    ApplyEnvironment(c);
    return c;
}

void ConfigurationFile::SetActivePath(std::optional<std::filesystem::path> file) {
    if (file && file->empty()) file.reset();
    // Replaces both parts, so a configuration kept by an earlier SetActive cannot be returned for
    // the new path.
    ActiveSlot() = {std::move(file), std::nullopt};
}

// Keeps what was already read, so later changes to the file do not show in Active.
void ConfigurationFile::SetActive(std::filesystem::path file, FrameworkConfiguration read) {
    ActiveSlot() = {std::move(file), std::move(read)};
}

const std::optional<std::filesystem::path>& ConfigurationFile::ActivePath() {
    return ActiveSlot().path;
}

FrameworkConfiguration ConfigurationFile::Active() {
    const ActiveConfiguration& active = ActiveSlot();
    if (!active.read) return Resolve(active.path);
    // The environment is applied to a copy. The stored configuration stays as it was given, and
    // each call sees the variables as they are then.
    FrameworkConfiguration c = *active.read;
    ApplyEnvironment(c);
    return c;
}

}  // namespace vp

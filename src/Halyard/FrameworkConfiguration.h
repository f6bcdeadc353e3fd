#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Halyard/Ads/AdConfiguration.h"
#include "Halyard/Analytics/AnalyticsConfiguration.h"
#include "Halyard/PlatformStringManager.h"
#include "engine/PlatformInfo.h"
#include "services/OnlineSettings.h"
#include "services/StandInSettings.h"

namespace vp {

// The switches of the framework start-up component.
struct HLYSwitches {
    bool CloudSave = false;
    bool Achievements = false;
    bool Leaderboards = false;
    bool Ads = false;
    bool Sharing = false;
    bool Notifications = false;
    bool Analytics = false;
    bool isFireOS = false;
};

// Everything the configuration file holds: the start-up switches and the configuration
// components beside them (absent when the file leaves a section out), and the sections of the
// platform under the game ("desktop", "social"), which the platform's start-up applies.
struct FrameworkConfiguration {
    HLYSwitches switches;
    std::optional<PlatformStringConfiguration> platformStrings;
    std::optional<AdConfiguration> ads;
    std::optional<AnalyticsConfiguration> analytics;
    StandInSettings desktop;
    // The stats server, HTTP limits, URL opener and outside pages.
    OnlineSettings online;
    SocialStandInOptions social;
};

// Configuration files are a few kilobytes; larger ones are refused unread.
inline constexpr std::size_t kMaxConfigurationFileBytes = 1 << 20;

// The configuration file: one JSON object; keys beginning with "_" are comments. A value left
// out takes its empty default (the services then report it when it is needed); a section left
// out is a missing configuration component. A value of the wrong kind, an unknown provider or
// a bad event token raises MissingValueInConfigurationException naming the key and its
// section.
class ConfigurationFile {
  public:
    static FrameworkConfiguration Parse(std::string_view text, std::string_view origin);
    // A file that cannot be read (missing, a directory, larger than kMaxConfigurationFileBytes)
    // or parsed raises MissingValueInConfigurationException naming the file.
    static FrameworkConfiguration Load(const std::filesystem::path& file);
    // The working defaults (the example file, built in).
    static FrameworkConfiguration Defaults();
    // A complete example with every key, commented by "_" keys.
    static std::string_view ExampleText();

    // The defaults when no file is given; otherwise the file, and when it cannot be used the
    // error of Load: a file that was asked for is never silently replaced by the defaults.
    // The secrets given in the environment are applied.
    static FrameworkConfiguration Resolve(const std::optional<std::filesystem::path>& file);

    // The file the entry point was given with --config (nullopt: none, the defaults apply).
    // The framework start-up reads it.
    static void SetActivePath(std::optional<std::filesystem::path> file);
    // The same with the configuration the entry point has already read from it and checked;
    // the start-up uses that, and the file is not read again.
    static void SetActive(std::filesystem::path file, FrameworkConfiguration read);
    static const std::optional<std::filesystem::path>& ActivePath();
    // The configuration set with SetActive, else Resolve(ActivePath()).
    static FrameworkConfiguration Active();
};

// "Editor", "Android", "IPhonePlayer", "LinuxPlayer", "WindowsPlayer", "OSXPlayer".
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

}  // namespace vp

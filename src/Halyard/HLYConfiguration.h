#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "Halyard/FrameworkConfiguration.h"
#include "engine/Component.h"
#include "engine/ContextField.h"

namespace vp {

class Engine;

// Where the framework start-up stops for a configuration, and the error it raises there.
struct StartupStop {
    // The steps of the start-up that can stop it, in their order.
    enum class Step { EventTokens, PlatformStrings, Ads, Analytics };
    Step step = Step::EventTokens;
    std::exception_ptr error;  // what Init raises at that step
    std::string message;       // its text
};

// The framework start-up. Created with the app's first screen, before any service is used: it
// decides the platform id, loads the per-platform strings and initialises the ad, notification
// and analytics services in that order, each only when its switch is on. A second start-up
// component (the first screen loaded again) starts nothing.
//
// The configuration components beside it (platform strings, ads, analytics) and its switches
// come from the configuration file the entry point was given (ConfigurationFile::Active), or
// from the configuration handed to the constructor. A service whose switch is on while its
// configuration is missing is reported, and that service and the later ones stay
// uninitialised.
//
// When the app started without a network connection, the first frame in which the network is
// reachable again logs "INTERNET CONNECTION! RETRY INIT" and initialises the ad service once
// more; only once per process. The start-up runs on a surviving object "HLY" (a component
// placed in a screen hands it to one), so that this check goes on on every screen.
class HLYConfiguration : public Component, public HLYSwitches {
  public:
    // The object of the Fire OS game-services SDK, removed on every other platform.
    static constexpr const char* FIRE_OS_GAME_SERVICES_OBJECT = "FireOSGameServices";

    HLYConfiguration() = default;
    explicit HLYConfiguration(FrameworkConfiguration configuration)
        : given_(std::move(configuration)) {}

    // Its switches (CloudSave, Achievements, Leaderboards, Ads, Sharing, Notifications,
    // Analytics, isFireOS) are those of HLYSwitches.

  private:
    // Per run (the engine context): a fresh context has not started the framework.
    static bool& IsInitialisedSlot();
    static bool& StartedOfflineSlot();

  public:
    static inline ContextField<&HLYConfiguration::IsInitialisedSlot> isInitialised;
    static inline ContextField<&HLYConfiguration::StartedOfflineSlot>
        startedWithoutInternetConnection;

    // The configuration components beside this one.
    std::optional<PlatformStringConfiguration> platformStringConfiguration;
    std::optional<AdConfiguration> adConfiguration;
    std::optional<AnalyticsConfiguration> analyticsConfiguration;

    // Takes the switches and the components from a configuration, and, before the first
    // start-up of the process, hands the desktop stand-ins their settings (the device they
    // pretend to be, how their ads answer).
    void UseConfiguration(const FrameworkConfiguration& configuration);

    // When created: Init unless the framework has started already in this process; then notes
    // an offline start. A configuration error ends the start-up with an error in the log (the
    // game goes on without the services that were not reached); it never escapes.
    void Awake() override;
    // Once per frame: the retry after an offline start.
    void Update() override;

    // The start-up steps; raises the configuration error that stops them, at the step that
    // FindStop names for its configuration.
    void Init();

    // Every check the start-up makes of its configuration, made at once and starting nothing:
    // where it would stop and why, nullopt when it runs through. Init stops exactly there, and
    // vpoker config and --config refuse a file with the same words.
    static std::optional<StartupStop> FindStop(
        const HLYSwitches& switches,
        const std::optional<PlatformStringConfiguration>& platformStrings,
        const std::optional<AdConfiguration>& ads,
        const std::optional<AnalyticsConfiguration>& analytics);
    static std::optional<StartupStop> FindStop(const FrameworkConfiguration& configuration);
    // The error line of a start-up stopped by this error: "Framework start-up stopped: ...".
    static std::string StopLine(std::string_view error);

    // What stopped the start-up of this process ("" when it ran through).
    static const std::string& StartupError();

  private:
    void CreateSupportObjects(Engine& engine);

    std::optional<FrameworkConfiguration> given_;
};

// What every entry point does before the first screen: starts the framework as the first
// screen's start-up component would, on a surviving object "HLY" of the running engine
// (nothing when the framework has started already). The configuration is the active file's; when
// that cannot be read, the start-up stops with its error in the log and StartupError.
class Framework {
  public:
    static void Start();
    static void Start(FrameworkConfiguration configuration);
};

}  // namespace vp

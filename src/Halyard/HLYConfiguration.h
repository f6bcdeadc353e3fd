#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Halyard/FrameworkConfiguration.h"

namespace vp {

// The framework start-up. Created with the app's first screen, before any service is used: it
// decides the platform id, loads the per-platform strings and initialises the ad, notification
// and analytics services in that order, each only when its switch is on. A second start-up
// component (the first screen loaded again) starts nothing.
//
// The configuration components that sit beside it (platform strings, ads, analytics) come from
// the configuration file; a service whose switch is on while its configuration is missing is
// reported, and that service and the later ones stay uninitialised.
//
// When the app started without a network connection, the first frame in which the network is
// reachable again logs "INTERNET CONNECTION! RETRY INIT" and initialises the ad service once
// more; only once per process.
class HLYConfiguration {
  public:
    // The object of the Fire OS game-services SDK, removed on every other platform.
    static constexpr const char* FIRE_OS_GAME_SERVICES_OBJECT = "FireOSGameServices";

    bool CloudSave = false;
    bool Achievements = false;
    bool Leaderboards = false;
    bool Ads = false;
    bool Sharing = false;
    bool Notifications = false;
    bool Analytics = false;
    bool isFireOS = false;

    static bool isInitialised;
    static bool startedWithoutInternetConnection;

    // The configuration components beside this one.
    std::optional<PlatformStringConfiguration> platformStringConfiguration;
    std::optional<AdConfiguration> adConfiguration;
    std::optional<AnalyticsConfiguration> analyticsConfiguration;

    // Takes the switches and the components from a configuration, and hands the desktop
    // stand-ins their settings (the device they pretend to be, how their ads answer).
    void Configure(const FrameworkConfiguration& configuration);

    // When created: Init unless the framework has started already in this process; then notes
    // an offline start. A configuration error ends the start-up with an error in the log (the
    // game goes on without the services that were not reached); it never escapes.
    void Awake();
    // Once per frame: the retry after an offline start.
    void Update();

    // The start-up steps; raises the configuration error that stops them.
    void Init();

    // What stopped the start-up of this process ("" when it ran through).
    static const std::string& StartupError();

    // Removes the Fire OS game-services object by name (the engine installs the scene lookup).
    static std::function<void(const std::string& objectName)> destroyObject;

    // Back to the state at program start (tests).
    static void ResetForTesting();
};

}  // namespace vp

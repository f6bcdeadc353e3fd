#include "Halyard/HLYConfiguration.h"

#include "Halyard/Ads/AdNetworkHelper.h"
#include "Halyard/ArgumentException.h"
#include "Halyard/CurrentPlatform.h"
#include "Halyard/FrameUpdater.h"
#include "Halyard/HLY.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/StoreProblemBanner.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameServices.h"
#include "notifications/NotificationTracker.h"
#include "services/PlatformStartup.h"
#include "services/Services.h"

namespace vp {

namespace {
struct StartupFlags {
    bool isInitialised = false;
    bool startedWithoutInternetConnection = false;
};
}  // namespace

bool& HLYConfiguration::IsInitialisedSlot() {
    return EngineContext::Current().Get<StartupFlags>().isInitialised;
}
bool& HLYConfiguration::StartedOfflineSlot() {
    return EngineContext::Current().Get<StartupFlags>().startedWithoutInternetConnection;
}

namespace {

// The event catalogue sits below the engine, so it cannot keep its tokens per context; the
// tokens a run configures are that run's all the same: they go back to the defaults when its
// context goes.
struct ConfiguredEventTokens {
    ConfiguredEventTokens() = default;
    ConfiguredEventTokens(const ConfiguredEventTokens&) = delete;
    ConfiguredEventTokens& operator=(const ConfiguredEventTokens&) = delete;
    ~ConfiguredEventTokens() { AnalyticsEventCatalogue::ResetToDefaults(); }
};

struct StartupError {
    std::string text;
};
std::string& StartupErrorText() {
    return EngineContext::Current().Get<StartupError>().text;
}

MissingValueInConfigurationException Missing(const char* component) {
    return MissingValueInConfigurationException(std::string(component) +
                                                " not found beside HLYConfiguration");
}

template <class E>
StartupStop StopAt(StartupStop::Step step, const E& error) {
    return {step, std::make_exception_ptr(error), error.what()};
}

// The start-up of this process has stopped before its first step: the configuration file it
// was given cannot be read now.
void StopBeforeTheFirstStep(const std::exception& e) {
    HLYConfiguration::isInitialised = true;
    StartupErrorText() = e.what();
    Log::Error(HLYConfiguration::StopLine(e.what()));
}

}  // namespace

void HLYConfiguration::UseConfiguration(const FrameworkConfiguration& c) {
    static_cast<HLYSwitches&>(*this) = c.switches;
    platformStringConfiguration = c.platformStrings;
    adConfiguration = c.ads;
    analyticsConfiguration = c.analytics;

    // Only the first start-up of a process may change what the stand-ins are: the platform id
    // is decided once, before any service reads it.
    if (isInitialised) return;
    const StandInSettings& d = c.desktop;
    if (!d.runtimePlatform.empty() || !d.deviceModel.empty()) {
        if (!d.runtimePlatform.empty())
            PlatformInfo::SetPlatformOverride(ParseRuntimePlatform(d.runtimePlatform));
        if (!d.deviceModel.empty()) PlatformInfo::SetDeviceModelOverride(d.deviceModel);
        CurrentPlatform::instance().Redecide();
    }
    services::Get<services::PlatformStartup>().Configure(d, c.social);
    OnlineSettings online = c.online;
    online.ApplyEnvironment();
    OnlineSettings::Set(std::move(online));
}

void HLYConfiguration::Awake() {
    if (isInitialised) return;
    Engine* engine = Engine::Current();
    if (engine != nullptr && !element().IsChildOf(engine->Surviving())) {
        // Placed in a screen: the start-up runs on a surviving object of its own, so that the
        // retry check goes on after this screen is gone; this one then has nothing to do.
        if (given_) {
            Framework::Start(*given_);
        } else {
            Framework::Start();
        }
        return;
    }
    std::optional<FrameworkConfiguration> configuration = given_;
    if (!configuration) {
        try {
            configuration = ConfigurationFile::Active();
        } catch (const std::exception& e) {
            StopBeforeTheFirstStep(e);
        }
    }
    if (configuration) {
        UseConfiguration(*configuration);
        if (engine != nullptr) CreateSupportObjects(*engine);
        try {
            Init();
        } catch (const std::exception& e) {
            StartupErrorText() = e.what();
            Log::Error(StopLine(e.what()));
        }
    }
    if (!Network::IsReachable()) startedWithoutInternetConnection = true;
    // The game screen reaches the services through the framework from now on.
    GameServices::Set(nullptr);
}

std::optional<StartupStop> HLYConfiguration::FindStop(
    const HLYSwitches& switches, const std::optional<PlatformStringConfiguration>& platformStrings,
    const std::optional<AdConfiguration>& ads,
    const std::optional<AnalyticsConfiguration>& analytics) {
    using Step = StartupStop::Step;
    // The attribution account's tokens, which Init sets before anything reads an event.
    if (analytics) {
        const std::string problem = AnalyticsEventCatalogue::Check(analytics->eventTokens);
        if (!problem.empty())
            return StopAt(Step::EventTokens, MissingValueInConfigurationException(
                                                 problem + " in AnalyticsConfiguration"));
    }
    if (!platformStrings)
        return StopAt(Step::PlatformStrings, Missing("PlatformStringConfiguration"));
    try {
        PlatformStringManager::CheckIds(*platformStrings);
    } catch (const ArgumentException& e) {
        return StopAt(Step::PlatformStrings, e);
    }
    if (switches.Ads && !ads) return StopAt(Step::Ads, Missing("AdConfiguration"));
    if (switches.Analytics && !analytics)
        return StopAt(Step::Analytics, Missing("AnalyticsConfiguration"));
    return std::nullopt;
}

std::optional<StartupStop> HLYConfiguration::FindStop(const FrameworkConfiguration& c) {
    return FindStop(c.switches, c.platformStrings, c.ads, c.analytics);
}

std::string HLYConfiguration::StopLine(std::string_view error) {
    return "Framework start-up stopped: " + std::string(error);
}

void HLYConfiguration::Init() {
    isInitialised = true;
    StartupErrorText().clear();
    using Step = StartupStop::Step;
    const std::optional<StartupStop> stop =
        FindStop(*this, platformStringConfiguration, adConfiguration, analyticsConfiguration);
    const auto stopAt = [&stop](Step step) {
        if (stop && stop->step == step) std::rethrow_exception(stop->error);
    };
    // The attribution account's tokens, before anything reads an event constant.
    stopAt(Step::EventTokens);
    if (analyticsConfiguration) {
        AnalyticsEventCatalogue::Configure(analyticsConfiguration->eventTokens);
        EngineContext::Current().Get<ConfiguredEventTokens>();
    }
    if (isFireOS) CurrentPlatform::instance().SetPlatformToFireOS();
    const std::string& platform = CurrentPlatform::instance().platform();
    Log::Info("Platform is " + platform);
    if (platform != CurrentPlatform::FIREOS) {
        if (Engine* engine = Engine::Current()) {
            if (Element* services = engine->Find(FIRE_OS_GAME_SERVICES_OBJECT))
                Element::Destroy(*services);
        }
    }

    stopAt(Step::PlatformStrings);
    HLY::platformString.Init(*platformStringConfiguration);

    if (Ads) {
        stopAt(Step::Ads);
        if (Engine* engine = Engine::Current()) {
            Element& helper = engine->Surviving().CreateChild(adConfiguration->socialAdsHelper);
            helper.AddComponent<SocialAdsHelper>();
            adConfiguration->socialAdsHelperObject = &helper;
        }
        HLY::ads.Init(*adConfiguration);
    }
    if (Notifications) HLY::notifications.Init();
    if (Analytics) {
        stopAt(Step::Analytics);
        using SP = AnalyticsProvider::ServiceProvider;
        const SP provider = analyticsConfiguration->serviceProvider;
        Engine* engine = Engine::Current();
        if (provider == SP::GameStats || provider == SP::Attribution) {
            if (engine != nullptr)
                engine->Surviving().CreateChild(analyticsConfiguration->gameStatsObject);
            services::Get<services::PlatformStartup>().CreateGameStats(
                analyticsConfiguration->gameStatsKeys.gameKey,
                analyticsConfiguration->gameStatsKeys.secretKey);
        }
        // The attribution SDK's own object comes with its provider.
        if (provider == SP::Attribution) {
            if (engine != nullptr)
                engine->Surviving().CreateChild(analyticsConfiguration->attributionObject);
            services::Get<services::PlatformStartup>().CreateAttribution();
        }
        services::Get<services::PlatformStartup>().NameTokensWith([](std::string_view token) {
            return std::string(AnalyticsEventCatalogue::NameOfToken(token));
        });
        HLY::analytics.Init(*analyticsConfiguration);
    }
}

void HLYConfiguration::Update() {
    if (!startedWithoutInternetConnection || !Network::IsReachable()) return;
    Log::Info("INTERNET CONNECTION! RETRY INIT");
    startedWithoutInternetConnection = false;
    if (Ads && HLY::ads.IsInitialised()) HLY::ads.RetryInit();
}

// The objects that sit beside the start-up component in the first screen, made below it: the
// platform's own (on the desktop, the stand-ins' frame pump), the ad-network SDK's receiver, the
// mediation helper, the frame updater and the notification tracker; and the banner for progress
// that cannot be saved. A screen that places its own keeps it.
void HLYConfiguration::CreateSupportObjects(Engine& engine) {
    Element& holder = element();
    const auto ensure = [&]<class T>(std::string_view name) {
        if (Element* e = engine.Find(name); e != nullptr && e->GetComponent<T>() != nullptr) return;
        holder.CreateChild(std::string(name)).AddComponent<T>();
    };
    services::Get<services::PlatformStartup>().CreateSupportObjects(engine, holder);
    ensure.template operator()<AdNetworkHelper>(AdNetworkHelper::OBJECT_NAME);
    ensure.template operator()<AdMediationHelper>("AdMediationHelper");
    ensure.template operator()<FrameUpdater>("FrameUpdater");
    ensure.template operator()<NotificationTracker>("NotificationTracker");
    // The strip that tells the player when progress cannot be saved: over every screen, so on
    // the surviving objects themselves rather than beside this component.
    if (engine.Find(StoreProblemBanner::OBJECT_NAME) == nullptr) {
        engine.Surviving()
            .CreateChild(std::string(StoreProblemBanner::OBJECT_NAME))
            .AddComponent<StoreProblemBanner>();
    }
}

void Framework::Start() {
    if (HLYConfiguration::isInitialised) return;
    // Without a configuration of its own the start-up reads the active one.
    Engine::Get().Surviving().CreateChild("HLY").AddComponent<HLYConfiguration>();
}

void Framework::Start(FrameworkConfiguration configuration) {
    if (HLYConfiguration::isInitialised) return;
    Engine& engine = Engine::Get();
    engine.Surviving().CreateChild("HLY").AddComponent<HLYConfiguration>(std::move(configuration));
}

VP_REGISTER_COMPONENT(HLYConfiguration);

const std::string& HLYConfiguration::StartupError() {
    return StartupErrorText();
}

}  // namespace vp

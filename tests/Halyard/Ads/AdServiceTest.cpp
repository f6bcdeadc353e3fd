/*
 * Drives the ad service through HLY::ads against the desktop SDKs and checks which events reach
 * the game, what is loaded again and what is logged. A typical test calls StartAds with a change
 * to the configuration, runs frames until the first ads are loaded, creates an AdEvents recorder,
 * shows an ad and runs frames until it has ended. AdServiceTest covers the mediation handlers,
 * while AdNetworkTest sets an Amazon device and so gets the network handlers with their
 * AdNetworkHelper. The device has to be set before StartAds, because the start picks the handlers
 * and the unit ids.
 */
#include <gmock/gmock.h>

#include <functional>

#include "Halyard/Ads/AdNetworkHelper.h"
#include "Halyard/FrameworkFixture.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "engine/Time.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdPresenter.h"

namespace vp {
namespace {

// Records the four events of the ad service, in order.
class AdEvents {
  public:
    // The callbacks capture this, so they must not outlive the recorder. The tokens are stored in
    // the order closed, finished, aborted, opened, and the destructor relies on that order to
    // remove each one from its own event.
    AdEvents() {
        AdManager& ads = HLY::ads;
        tokens_[0] = ads.OnInterstitialAdClosedEvent.Add([this] { seen.push_back("closed"); });
        tokens_[1] =
            ads.OnUnskippableVideoAdFinishedEvent.Add([this] { seen.push_back("finished"); });
        tokens_[2] =
            ads.OnUnskippableVideoAdAbortedEvent.Add([this] { seen.push_back("aborted"); });
        tokens_[3] = ads.OnUnskippableVideoAdOpenedEvent.Add([this] { seen.push_back("opened"); });
    }
    ~AdEvents() {
        AdManager& ads = HLY::ads;
        ads.OnInterstitialAdClosedEvent.Remove(tokens_[0]);
        ads.OnUnskippableVideoAdFinishedEvent.Remove(tokens_[1]);
        ads.OnUnskippableVideoAdAbortedEvent.Remove(tokens_[2]);
        ads.OnUnskippableVideoAdOpenedEvent.Remove(tokens_[3]);
    }
    std::vector<std::string> seen;

  private:
    AdEventHandler::Token tokens_[4] = {};
};

using Seen = std::vector<std::string>;
using nlohmann::json;

class AdServiceTest : public test::FrameworkTest {
  protected:
    // Starts the framework with the built-in configuration, two-second videos and this change
    // to it (the desktop section chooses how the stand-in SDKs answer).
    void StartAds(const std::function<void(json&)>& change = {}) {
        // The two-second videos are set before change runs, so a test can still override them.
        Start(ConfigWith([&](json& j) {
            j["desktop"]["adMediation"]["rewarded"]["videoSeconds"] = 2;
            j["desktop"]["adNetwork"]["rewarded"]["videoSeconds"] = 2;
            // Calling an empty std::function throws, and the default argument is an empty one.
            if (change) change(j);
        }));
    }
    // Long enough for any load (0.5 s) or ad (interstitials close by themselves after 5 s
    // here) of the stand-ins to end.
    void Settle() { Frames(80); }
    void PlayerClosesTheAd() { ASSERT_TRUE(Driver().Press("AdOverlay/CloseButton").ok); }
};

// ---- mediation (every platform but Fire OS) ----

TEST_F(AdServiceTest, MediationRewardedVideoOutcomes) {
    // A null option leaves the configuration as StartAds made it; otherwise the named flag is set
    // to true. The expected list is compared in order, so "aborted" before "finished" is a
    // different outcome from the reverse.
    struct Case {
        const char* name;
        const char* option;  // of desktop.adMediation.rewarded
        bool playerCloses;
        Seen expected;
    };
    const Case cases[] = {
        {"reward then close", nullptr, false, {"opened", "finished"}},
        {"close then reward", "rewardAfterClose", false, {"opened", "aborted", "finished"}},
        {"show failed", "showFailure", false, {"aborted"}},
        {"closed by the player", nullptr, true, {"opened", "aborted"}},
    };
    for (const Case& c : cases) {
        // Handlers and options are chosen at the start, so each case starts over instead of
        // inheriting those of the case before.
        FreshProcess();
        StartAds([&](json& j) {
            if (c.option != nullptr) j["desktop"]["adMediation"]["rewarded"][c.option] = true;
        });
        Settle();
        ASSERT_TRUE(HLY::ads.IsUnskippableVideoAdReady()) << c.name;
        AdEvents events;
        HLY::ads.ShowUnskippableVideoAd();
        // A few frames bring the overlay up while the two-second video is still far from its end,
        // so a press on the close button comes before the reward.
        Frames(3);
        if (c.playerCloses) PlayerClosesTheAd();
        Settle();
        EXPECT_EQ(events.seen, c.expected) << c.name;
        EXPECT_EQ(Driver().Find("AdOverlay"), nullptr) << c.name;
    }
}

TEST_F(AdServiceTest, RewardedOverlayCountsDownAndHoldsTheGame) {
    StartAds();
    Settle();
    HLY::ads.ShowUnskippableVideoAd();
    Frames(2);
    ASSERT_NE(Driver().Find("AdOverlay"), nullptr);
    EXPECT_EQ(Driver().Text("AdOverlay/Countdown"), "Reward in 2 s");
    // The mediation SDK was asked to pause the game while its ad is on screen.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The countdown moves on although the time scale is 0, so it cannot depend on scaled game
    // time.
    Frames(8);
    EXPECT_EQ(Driver().Text("AdOverlay/Countdown"), "Reward in 1 s");
    Settle();
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    // The pause has to end with the ad, or the game would stay frozen behind a closed overlay.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(AdServiceTest, MediationLoadsThatFailLeaveNothingReady) {
    for (const char* option : {"fill", "loadFailure", "offline"}) {
        FreshProcess();
        // The connection is set before StartAds because the first loads belong to the start. The
        // two other options set it to online explicitly.
        Network::SetOverride(std::string(option) != "offline");
        StartAds([&](json& j) {
            for (const char* kind : {"interstitial", "rewarded"}) {
                if (std::string(option) == "fill")
                    j["desktop"]["adMediation"][kind]["fill"] = false;
                if (std::string(option) == "loadFailure")
                    j["desktop"]["adMediation"][kind]["loadFailure"] = true;
            }
        });
        Settle();
        EXPECT_FALSE(HLY::ads.IsUnskippableVideoAdReady()) << option;
        EXPECT_FALSE(HLY::ads.IsInterstitialAdReady()) << option;
    }
    // The log is counted over all three runs together, so each cause must leave exactly one
    // interstitial line with its own code: 509 for no fill, 510 for a failed load and 520 for
    // offline.
    EXPECT_EQ(LogCount("InterstitialLoadFailedEvent, code: 509, description : No fill"), 1u);
    EXPECT_EQ(LogCount("InterstitialLoadFailedEvent, code: 510, description : Load failed"), 1u);
    EXPECT_EQ(LogCount("InterstitialLoadFailedEvent, code: 520"), 1u);
}

TEST_F(AdServiceTest, MediationInterstitialClosesOnceAndReloads) {
    StartAds();
    Settle();
    ASSERT_TRUE(HLY::ads.IsInterstitialAdReady());
    // Taken after the first load, so the later loads + 1 stands for the one reload that follows
    // the close.
    const int loads = AdMediationSdk::Instance().interstitialLoadRequests;
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Frames(3);
    EXPECT_EQ(Driver().Text("AdOverlay/Title"), "ADVERTISEMENT");
    PlayerClosesTheAd();
    Frames(3);
    EXPECT_EQ(events.seen, Seen{"closed"});
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads + 1);
    EXPECT_EQ(LogCount("InterstitialShowSuccessEvent"), 1u);
    // The reload is only requested at this point; it needs more frames before an interstitial is
    // ready again.
    Settle();
    EXPECT_TRUE(HLY::ads.IsInterstitialAdReady());
}

// After an offline start the interstitial handler's Init runs a second time; it replaces its
// reactions, so a shown interstitial still reports one close.
TEST_F(AdServiceTest, MediationInterstitialInitTwiceStillClosesOnce) {
    StartAds();
    HLY::ads.RetryInit();
    // With two subscribers a single close would be recorded as two "closed" entries. The counts
    // show this at once, and the rewarded side is held to the same rule.
    EXPECT_EQ(AdMediationSdk::Instance().onInterstitialAdClosedEvent.SubscriberCount(), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().onRewardedVideoAdClosedEvent.SubscriberCount(), 1u);
    Settle();
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    // Nobody presses the close button here; the interstitial ends by itself within these frames.
    Settle();
    EXPECT_EQ(events.seen, Seen{"closed"});
}

// A failed show ends the ad as a close does, so that the screen that asked can go on, and the
// next interstitial is loaded.
TEST_F(AdServiceTest, MediationInterstitialShowFailureEndsTheAdAsACloseDoes) {
    StartAds([](json& j) { j["desktop"]["adMediation"]["interstitial"]["showFailure"] = true; });
    Settle();
    const int loads = AdMediationSdk::Instance().interstitialLoadRequests;
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Settle();
    EXPECT_EQ(events.seen, Seen{"closed"});
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    // The two spaces before 524 are part of the logged text and have to stay in the search string.
    EXPECT_EQ(LogCount("InterstitialShowFailEvent, code :  524, description : "), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads + 1);
}

TEST_F(AdServiceTest, InterstitialReloadAfterAnHour) {
    StartAds();
    // The test calls the age check directly, so it needs the concrete handler. The cast gives null
    // for another handler type, and the assertion then stops the test before the pointer is used.
    auto* handler =
        dynamic_cast<InterstitialAdHandlerMediation*>(HLY::ads.interstitialAdHandler.get());
    ASSERT_NE(handler, nullptr);
    const int loads = AdMediationSdk::Instance().interstitialLoadRequests;
    // The limit is sixty minutes, inclusive: at 59 the check only logs the age, and one minute
    // later it requests a load.
    Clock::Advance(std::chrono::minutes(59));
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads);
    EXPECT_EQ(LogCount("Interstitial loaded for 59 minutes."), 1u);
    Clock::Advance(std::chrono::minutes(1));
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads + 1);
    // No frames run since the reload was requested, yet the age already reads 0 minutes, so it is
    // counted anew from the request. Without that restart, each further check would request
    // another load.
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(LogCount("Interstitial loaded for 0 minutes."), 1u);
}

TEST_F(AdServiceTest, EmptyUnitIdsRaiseOnEveryCall) {
    // Not initialised yet: readiness is false and shows do nothing.
    EXPECT_FALSE(HLY::ads.IsInterstitialAdReady());
    EXPECT_FALSE(HLY::ads.IsUnskippableVideoAdReady());
    EXPECT_NO_THROW(HLY::ads.ShowInterstitialAd());
    EXPECT_NO_THROW(HLY::ads.ShowUnskippableVideoAd());
    // The json operator[] adds a missing key instead of failing, so these keys must be spelled
    // exactly as the configuration spells them. Only the iOS ids are changed, as they are the ones
    // in use on the device this test runs with.
    StartAds([](json& j) {
        j["AdConfiguration"]["intersitialAd"]["iOSID"] = "";
        j["AdConfiguration"]["unskippableVideoAd"]["iOSID"] = "";
    });
    const std::pair<std::function<void()>, const char*> calls[] = {
        {[] { HLY::ads.IsInterstitialAdReady(); }, "interstitialAdID not found in AdConfiguration"},
        {[] { HLY::ads.ShowInterstitialAd(); }, "interstitialAdID not found in AdConfiguration"},
        {[] { HLY::ads.IsUnskippableVideoAdReady(); },
         "unskippableVideoAdID not found in AdConfiguration"},
        {[] { HLY::ads.ShowUnskippableVideoAd(); },
         "unskippableVideoAdID not found in AdConfiguration"},
    };
    // The start itself succeeds; the error comes from the calls, readiness queries included.
    // Reaching ADD_FAILURE means that the call returned normally.
    for (const auto& [call, message] : calls) {
        try {
            call();
            ADD_FAILURE() << "no error for " << message;
        } catch (const MissingValueInConfigurationException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(AdServiceTest, UnitIdsPerPlatform) {
    const std::pair<RuntimePlatform, const char*> devices[] = {
        {RuntimePlatform::Editor, "ios"},
        {RuntimePlatform::IPhonePlayer, "ios"},
        {RuntimePlatform::Android, "android"},
    };
    // The model stays the same for all three devices, so only the runtime platform decides the
    // suffix. Android with this model still gets the mediation handler; the Amazon model in
    // AdNetworkTest is what leads to the network one.
    for (const auto& [runtime, suffix] : devices) {
        FreshProcess();
        SetDevice(runtime, "Pixel 7");
        StartAds();
        EXPECT_EQ(HLY::ads.interstitialAdID, std::string("desktop-interstitial-") + suffix);
        EXPECT_EQ(HLY::ads.unskippableVideoAdID, std::string("desktop-rewarded-") + suffix);
        EXPECT_NE(
            dynamic_cast<InterstitialAdHandlerMediation*>(HLY::ads.interstitialAdHandler.get()),
            nullptr);
    }
}

// ---- the ad network (Fire OS) ----

class AdNetworkTest : public AdServiceTest {
  protected:
    // Set here, ahead of the test body, so that the device is in place when StartAds chooses the
    // handlers.
    void SetUp() override {
        AdServiceTest::SetUp();
        SetDevice(RuntimePlatform::Android, "Amazon KFMAWI");
    }
    // Call this after StartAds. The check is an EXPECT because the ASSERT macros return without a
    // value and cannot be used in a function that returns a reference.
    AdNetworkHelper& Helper() {
        AdNetworkHelper* helper = AdNetworkHelper::Find();
        EXPECT_NE(helper, nullptr);
        return *helper;
    }
};

TEST_F(AdNetworkTest, InterstitialAndRewardedFlows) {
    StartAds();
    EXPECT_NE(dynamic_cast<InterstitialAdHandlerNetwork*>(HLY::ads.interstitialAdHandler.get()),
              nullptr);
    EXPECT_TRUE(AdNetworkSdk::Instance().IsInitialized());
    EXPECT_TRUE(AdNetworkSdk::Instance().HasAppKey());
    Frames(10);
    ASSERT_TRUE(HLY::ads.IsInterstitialAdReady());
    ASSERT_TRUE(HLY::ads.IsUnskippableVideoAdReady());
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    // Eighty frames let the interstitial close by itself; forty are enough for the two-second
    // video. The second show waits for the first ad to end, which fixes the order of the recorded
    // events.
    Frames(80);
    HLY::ads.ShowUnskippableVideoAd();
    Frames(40);
    // On this network every closed rewarded ad counts as watched; no opened event.
    EXPECT_EQ(events.seen, (Seen{"closed", "finished"}));
    // Both kinds are loaded again after their ad has closed, and these frames give the loads time
    // to finish.
    Frames(10);
    EXPECT_TRUE(HLY::ads.IsInterstitialAdReady());
    EXPECT_TRUE(HLY::ads.IsUnskippableVideoAdReady());

    // Aborted by the player: still finished on this network.
    events.seen.clear();
    HLY::ads.ShowUnskippableVideoAd();
    Frames(3);
    PlayerClosesTheAd();
    Frames(3);
    EXPECT_EQ(events.seen, Seen{"finished"});
}

// The network's failed shows: an interstitial ends as if closed, a rewarded video without
// its reward; each kind loads its next ad.
TEST_F(AdNetworkTest, FailedShowsEndTheAd) {
    StartAds([](json& j) {
        j["desktop"]["adNetwork"]["interstitial"]["showFailure"] = true;
        j["desktop"]["adNetwork"]["rewarded"]["showFailure"] = true;
    });
    Frames(10);
    AdNetworkSdk& sdk = AdNetworkSdk::Instance();
    // The counts are read once the initial loads are done, so the + 1 at the end is the load that
    // follows the failed show.
    const int interstitialLoads = sdk.interstitialLoadRequests;
    const int rewardedLoads = sdk.rewardedLoadRequests;
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Frames(3);
    EXPECT_EQ(events.seen, Seen{"closed"});
    HLY::ads.ShowUnskippableVideoAd();
    Frames(3);
    EXPECT_EQ(events.seen, (Seen{"closed", "aborted"}));
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    EXPECT_EQ(sdk.interstitialLoadRequests, interstitialLoads + 1);
    EXPECT_EQ(sdk.rewardedLoadRequests, rewardedLoads + 1);
    EXPECT_EQ(LogCount("FAILED SHOWING INTERSTITIAL"), 1u);
    EXPECT_EQ(LogCount("FAILED SHOWING VIDEO"), 1u);
}

// With no fill there is no ad to show. The game gets no event at all in this case, not even the
// "aborted" that a failed show sends, so a caller should ask for readiness first.
TEST_F(AdNetworkTest, RewardedShowWithNothingReadyDoesNothing) {
    StartAds([](json& j) { j["desktop"]["adNetwork"]["rewarded"]["fill"] = false; });
    Frames(10);
    AdEvents events;
    HLY::ads.ShowUnskippableVideoAd();
    Frames(40);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(LogCount("FAILED VIDEO"), 1u);
}

TEST_F(AdNetworkTest, FailedLoadsAreRetriedAfterFiveSecondsOnlyWhileOnline) {
    AdNetworkSdk& sdk = AdNetworkSdk::Instance();
    StartAds([](json& j) { j["desktop"]["adNetwork"]["interstitial"]["fill"] = false; });
    // Game time stands still, so the helper's timers run only as the test says.
    Time::SetTimeScale(0.0f);
    Frames(6);  // the first load fails
    AdNetworkHelper* helper_ = &Helper();
    // The flag is what arms the retry: Tick adds up time towards five seconds while it is set.
    EXPECT_TRUE(helper_->interstitialLoadFailed);
    EXPECT_EQ(LogCount("InterstitialFailedToLoad!"), 1u);
    const int requests = sdk.interstitialLoadRequests;
    // 4.9 s is still short of the limit, and the next 0.1 s reaches it. The retry then sends one
    // request and clears the flag, so the following ten seconds send nothing more.
    helper_->Tick(4.9f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests);
    helper_->Tick(0.1f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->Tick(10.0f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);

    // Offline the failure is only logged.
    Network::SetOverride(false);
    // The retried load gets its result in these frames, now offline. The failure leaves the flag
    // clear, so ten more seconds bring no request.
    Frames(6);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    EXPECT_FALSE(helper_->videoLoadFailed);
    helper_->Tick(10.0f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);
}

TEST_F(AdNetworkTest, MessagesMatchAsTheSdkSpellsThem) {
    StartAds();
    AdNetworkHelper* helper_ = &Helper();
    // The counters are hooked in as the helper's actions, so messages can be fed in by hand
    // without showing an ad.
    int closed = 0, loadFailed = 0, videoClosed = 0, videoLoadFailed = 0;
    helper_->interstitialAdClosed = [&] { ++closed; };
    helper_->interstitialAdLoadFailed = [&] { ++loadFailed; };
    helper_->videoAdClosed = [&] { ++videoClosed; };
    helper_->videoAdLoadFailed = [&] { ++videoLoadFailed; };

    // Only the exact load-failure message counts as one.
    helper_->onAdNetworkEventReceived("LOADINTERFAILED ");
    // One extra character, in front or behind, is enough to stop the match: neither the action
    // runs nor the retry flag is set.
    helper_->onAdNetworkEventReceived("xLOADINTERFAILED");
    EXPECT_EQ(loadFailed, 0);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->onAdNetworkEventReceived("LOADINTERFAILED");
    EXPECT_EQ(loadFailed, 1);
    EXPECT_TRUE(helper_->interstitialLoadFailed);
    // The other tokens match anywhere in the message.
    helper_->onAdNetworkEventReceived("ev:LOADEDINTER:42");
    // A successful load clears the flag, which also calls off the pending retry.
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->onAdNetworkEventReceived("ev:HIDDENINTER:42");
    EXPECT_EQ(closed, 1);
    // Unlike its interstitial counterpart, the failure of a rewarded load is recognised inside a
    // longer message.
    helper_->onAdNetworkEventReceived("ev:LOADREWARDEDFAILED:42");
    EXPECT_EQ(videoLoadFailed, 1);
    EXPECT_TRUE(helper_->videoLoadFailed);
    helper_->onAdNetworkEventReceived("ev:LOADEDREWARDED");
    EXPECT_FALSE(helper_->videoLoadFailed);
    // A displayed interstitial runs no interstitial action but is read for the rewarded part.
    helper_->onAdNetworkEventReceived("DISPLAYEDINTER+HIDDENINTER+HIDDENREWARDED");
    // The closed count stays at 1 although the message holds HIDDENINTER, while HIDDENREWARDED in
    // the same message raises the video count from 0 to 1.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(videoClosed, 1);
    // A reward notice stops the rewarded part.
    helper_->onAdNetworkEventReceived("REWARDAPPROVEDINFO HIDDENREWARDED");
    EXPECT_EQ(videoClosed, 1);
    // The newline ties the match to the end of a log line, so longer words that begin with REWARD
    // do not count.
    EXPECT_EQ(LogCount("REWARD\n"), 1u);
}

}  // namespace
}  // namespace vp

#include <gmock/gmock.h>

#include <functional>

#include "Halyard/Ads/AdNetworkHelper.h"
#include "Halyard/FrameworkFixture.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdPresenter.h"

namespace vp {
namespace {

// Records the four events of the ad service, in order.
class AdEvents {
  public:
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

class AdServiceTest : public test::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        config_ = *ConfigurationFile::Defaults().ads;
        for (AdStandInOptions* o : {&AdMediationSdk::Instance().rewardedOptions,
                                    &AdNetworkSdk::Instance().rewardedOptions})
            o->videoSeconds = 2.0f;
    }
    void InitAds() { HLY::ads.Init(config_); }
    // Long enough for any load (0.5 s) or ad (2 s) of the stand-ins to end.
    static void Settle() { Frames(40); }

    AdConfiguration config_;
};

// ---- mediation (every platform but Fire OS) ----

TEST_F(AdServiceTest, MediationRewardedVideoOutcomes) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool playerCloses;
        Seen expected;
    };
    auto& opts = AdMediationSdk::Instance().rewardedOptions;
    const Case cases[] = {
        {"reward then close", [] {}, false, {"opened", "finished"}},
        {"close then reward",
         [&] { opts.rewardAfterClose = true; },
         false,
         {"opened", "aborted", "finished"}},
        {"show failed", [&] { opts.showFailure = true; }, false, {"aborted"}},
        {"closed by the player", [] {}, true, {"opened", "aborted"}},
    };
    for (const Case& c : cases) {
        ResetServices();
        SetUp();
        c.arrange();
        InitAds();
        Settle();
        ASSERT_TRUE(HLY::ads.IsUnskippableVideoAdReady()) << c.name;
        AdEvents events;
        HLY::ads.ShowUnskippableVideoAd();
        Frames(2);
        if (c.playerCloses) HeadlessAdPresenter::Instance().CloseNow();
        Settle();
        EXPECT_EQ(events.seen, c.expected) << c.name;
    }
}

TEST_F(AdServiceTest, MediationLoadsThatFailLeaveNothingReady) {
    for (int kind = 0; kind < 3; ++kind) {
        ResetServices();
        Network::SetOverride(true);
        for (AdStandInOptions* o : {&AdMediationSdk::Instance().rewardedOptions,
                                    &AdMediationSdk::Instance().interstitialOptions}) {
            if (kind == 0) o->fill = false;
            if (kind == 1) o->loadFailure = true;
        }
        if (kind == 2) Network::SetOverride(false);
        InitAds();
        Settle();
        EXPECT_FALSE(HLY::ads.IsUnskippableVideoAdReady()) << kind;
        EXPECT_FALSE(HLY::ads.IsInterstitialAdReady()) << kind;
    }
    EXPECT_GE(LogCount("InterstitialLoadFailedEvent, code: "), 3u);
}

TEST_F(AdServiceTest, MediationInterstitialClosesOnceAndReloads) {
    InitAds();
    Settle();
    ASSERT_TRUE(HLY::ads.IsInterstitialAdReady());
    const int loads = AdMediationSdk::Instance().interstitialLoadRequests;
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Settle();
    EXPECT_EQ(events.seen, Seen{"closed"});
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads + 1);
    EXPECT_EQ(LogCount("InterstitialShowSuccessEvent"), 1u);
    Settle();
    EXPECT_TRUE(HLY::ads.IsInterstitialAdReady());
}

// After an offline start the interstitial handler's Init runs a second time; it replaces its
// reactions, so a shown interstitial still reports one close.
TEST_F(AdServiceTest, MediationInterstitialInitTwiceStillClosesOnce) {
    InitAds();
    HLY::ads.RetryInit();
    EXPECT_EQ(AdMediationSdk::Instance().onInterstitialAdClosedEvent.SubscriberCount(), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().onRewardedVideoAdClosedEvent.SubscriberCount(), 1u);
    Settle();
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Settle();
    EXPECT_EQ(events.seen, Seen{"closed"});
}

TEST_F(AdServiceTest, MediationInterstitialShowFailureRaisesNoClose) {
    AdMediationSdk::Instance().interstitialOptions.showFailure = true;
    InitAds();
    Settle();
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Settle();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(LogCount("InterstitialShowFailEvent, code :  524, description : "), 1u);
}

TEST_F(AdServiceTest, InterstitialReloadAfterAnHour) {
    InitAds();
    auto* handler =
        dynamic_cast<InterstitialAdHandlerMediation*>(HLY::ads.interstitialAdHandler.get());
    ASSERT_NE(handler, nullptr);
    const int loads = AdMediationSdk::Instance().interstitialLoadRequests;
    Clock::Advance(std::chrono::minutes(59));
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads);
    EXPECT_EQ(LogCount("Interstitial loaded for 59 minutes."), 1u);
    Clock::Advance(std::chrono::minutes(1));
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(AdMediationSdk::Instance().interstitialLoadRequests, loads + 1);
    handler->CheckIfInterstitialNeedsReload();
    EXPECT_EQ(LogCount("Interstitial loaded for 0 minutes."), 1u);
}

TEST_F(AdServiceTest, EmptyUnitIdsRaiseOnEveryCall) {
    config_.intersitialAd.iOSID.clear();
    config_.unskippableVideoAd.iOSID.clear();
    // Not initialised yet: readiness is false and shows do nothing.
    EXPECT_FALSE(HLY::ads.IsInterstitialAdReady());
    EXPECT_FALSE(HLY::ads.IsUnskippableVideoAdReady());
    EXPECT_NO_THROW(HLY::ads.ShowInterstitialAd());
    EXPECT_NO_THROW(HLY::ads.ShowUnskippableVideoAd());
    InitAds();
    const std::pair<std::function<void()>, const char*> calls[] = {
        {[] { HLY::ads.IsInterstitialAdReady(); }, "interstitialAdID not found in AdConfiguration"},
        {[] { HLY::ads.ShowInterstitialAd(); }, "interstitialAdID not found in AdConfiguration"},
        {[] { HLY::ads.IsUnskippableVideoAdReady(); },
         "unskippableVideoAdID not found in AdConfiguration"},
        {[] { HLY::ads.ShowUnskippableVideoAd(); },
         "unskippableVideoAdID not found in AdConfiguration"},
    };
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
    for (const auto& [runtime, suffix] : devices) {
        SetDevice(runtime, "Pixel 7");
        InitAds();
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
    void SetUp() override {
        AdServiceTest::SetUp();
        SetDevice(RuntimePlatform::Android, "Amazon KFMAWI");
        helper_ = std::make_unique<AdNetworkHelper>();
        helper_->Start();
    }
    void TearDown() override {
        HLY::ads.ResetForTesting();
        helper_.reset();
        AdServiceTest::TearDown();
    }
    // Frames for the SDK and the helper's retry timers alike.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            DesktopPlatform::Update(dt);
            helper_->Update(dt);
        }
    }
    std::unique_ptr<AdNetworkHelper> helper_;
};

TEST_F(AdNetworkTest, InterstitialAndRewardedFlows) {
    InitAds();
    EXPECT_NE(dynamic_cast<InterstitialAdHandlerNetwork*>(HLY::ads.interstitialAdHandler.get()),
              nullptr);
    EXPECT_TRUE(AdNetworkSdk::Instance().IsInitialized());
    EXPECT_TRUE(AdNetworkSdk::Instance().HasAppKey());
    Run(10);
    ASSERT_TRUE(HLY::ads.IsInterstitialAdReady());
    ASSERT_TRUE(HLY::ads.IsUnskippableVideoAdReady());
    AdEvents events;
    HLY::ads.ShowInterstitialAd();
    Run(20);
    HLY::ads.ShowUnskippableVideoAd();
    Run(40);
    // On this network every closed rewarded ad counts as watched; no opened event.
    EXPECT_EQ(events.seen, (Seen{"closed", "finished"}));
    Run(10);
    EXPECT_TRUE(HLY::ads.IsInterstitialAdReady());
    EXPECT_TRUE(HLY::ads.IsUnskippableVideoAdReady());

    // Aborted by the player: still finished on this network.
    events.seen.clear();
    HLY::ads.ShowUnskippableVideoAd();
    Run(3);
    HeadlessAdPresenter::Instance().CloseNow();
    Run(3);
    EXPECT_EQ(events.seen, Seen{"finished"});
}

TEST_F(AdNetworkTest, RewardedShowWithNothingReadyDoesNothing) {
    AdNetworkSdk::Instance().rewardedOptions.fill = false;
    InitAds();
    Run(10);
    AdEvents events;
    HLY::ads.ShowUnskippableVideoAd();
    Run(40);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(LogCount("FAILED VIDEO"), 1u);
}

TEST_F(AdNetworkTest, FailedLoadsAreRetriedAfterFiveSecondsOnlyWhileOnline) {
    AdNetworkSdk& sdk = AdNetworkSdk::Instance();
    sdk.interstitialOptions.fill = false;
    InitAds();
    Frames(6);  // the first load fails (the helper's timer does not run yet)
    EXPECT_TRUE(helper_->interstitialLoadFailed);
    EXPECT_EQ(LogCount("InterstitialFailedToLoad!"), 1u);
    const int requests = sdk.interstitialLoadRequests;
    helper_->Update(4.9f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests);
    helper_->Update(0.1f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->Update(10.0f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);

    // Offline the failure is only logged.
    Network::SetOverride(false);
    Run(6);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    EXPECT_FALSE(helper_->videoLoadFailed);
    helper_->Update(10.0f);
    EXPECT_EQ(sdk.interstitialLoadRequests, requests + 1);
}

TEST_F(AdNetworkTest, MessagesMatchAsTheSdkSpellsThem) {
    int closed = 0, loadFailed = 0, videoClosed = 0, videoLoadFailed = 0;
    helper_->interstitialAdClosed = [&] { ++closed; };
    helper_->interstitialAdLoadFailed = [&] { ++loadFailed; };
    helper_->videoAdClosed = [&] { ++videoClosed; };
    helper_->videoAdLoadFailed = [&] { ++videoLoadFailed; };

    // Only the exact load-failure message counts as one.
    helper_->onAdNetworkEventReceived("LOADINTERFAILED ");
    helper_->onAdNetworkEventReceived("xLOADINTERFAILED");
    EXPECT_EQ(loadFailed, 0);
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->onAdNetworkEventReceived("LOADINTERFAILED");
    EXPECT_EQ(loadFailed, 1);
    EXPECT_TRUE(helper_->interstitialLoadFailed);
    // The other tokens match anywhere in the message.
    helper_->onAdNetworkEventReceived("ev:LOADEDINTER:42");
    EXPECT_FALSE(helper_->interstitialLoadFailed);
    helper_->onAdNetworkEventReceived("ev:HIDDENINTER:42");
    EXPECT_EQ(closed, 1);
    helper_->onAdNetworkEventReceived("ev:LOADREWARDEDFAILED:42");
    EXPECT_EQ(videoLoadFailed, 1);
    EXPECT_TRUE(helper_->videoLoadFailed);
    helper_->onAdNetworkEventReceived("ev:LOADEDREWARDED");
    EXPECT_FALSE(helper_->videoLoadFailed);
    // A displayed interstitial runs no interstitial action but is read for the rewarded part.
    helper_->onAdNetworkEventReceived("DISPLAYEDINTER+HIDDENINTER+HIDDENREWARDED");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(videoClosed, 1);
    // A reward notice stops the rewarded part.
    helper_->onAdNetworkEventReceived("REWARDAPPROVEDINFO HIDDENREWARDED");
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(LogCount("REWARD\n"), 1u);
}

}  // namespace
}  // namespace vp

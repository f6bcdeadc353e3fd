/*
 * Simulates an ad mediation SDK on the desktop: rewarded videos and interstitials load after a
 * delay, are shown through AdPresenter and report back by events. Loads and events go through the
 * calls_ queue, which advances in Update, so a caller gets its answers from there and not from
 * inside the call it made. Rewarded videos reload themselves after each showing, while an
 * interstitial has to be requested again with LoadInterstitial.
 */
#include "platform/desktop/AdMediationSdk.h"

#include <algorithm>

#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "platform/desktop/AdPresenter.h"

namespace vp {

namespace {
// Error codes of the stand-in, in the ranges such SDKs use.
constexpr int kNoFill = 509;
constexpr int kLoadFailed = 510;
constexpr int kNoConnection = 520;
constexpr int kShowFailed = 524;
constexpr int kNotReady = 525;
// How long an unavailable rewarded video waits before the SDK tries to load again.
constexpr float kRewardedRetrySeconds = 30.0f;
}  // namespace

AdMediationSdk& AdMediationSdk::Instance() {
    return EngineContext::Current().Get<AdMediationSdk>();
}

void AdMediationSdk::Init(const std::string& appKey, const std::vector<MediationAdUnit>& units) {
    ++initCalls;
    appKey_ = appKey;
    initialized_ = true;
    if (appKey_.empty()) Log::Warning("Ad mediation: initialised without an app key");
    rewardedUnit_ =
        std::find(units.begin(), units.end(), MediationAdUnit::RewardedVideo) != units.end();
    // A repeated Init doesn't start another load while a video is available, and LoadRewarded
    // itself refuses one while a load is pending.
    if (rewardedUnit_ && !rewardedAvailable_) LoadRewarded();
}

// The first matching cause wins: a lost connection hides a configured load failure, which in turn
// hides a missing fill.
std::optional<MediationError> AdMediationSdk::LoadError(const AdStandInOptions& o) const {
    if (!Network::IsReachable()) return MediationError{kNoConnection, "No internet connection"};
    if (o.loadFailure) return MediationError{kLoadFailed, "Load failed"};
    if (!o.fill) return MediationError{kNoFill, "No fill"};
    return std::nullopt;
}

void AdMediationSdk::LoadRewarded() {
    // One load at a time; the flag falls when the delayed call below runs.
    if (rewardedLoading_) return;
    rewardedLoading_ = true;
    calls_.After(rewardedOptions.loadSeconds, [this] {
        rewardedLoading_ = false;
        // The options and the network are looked at when the load ends, so a change during the
        // wait still counts.
        const bool ok = !LoadError(rewardedOptions).has_value();
        // Listeners hear about changes, not about each attempt: repeated failures raise nothing
        // new.
        if (ok != rewardedAvailable_) {
            rewardedAvailable_ = ok;
            onRewardedVideoAvailabilityChangedEvent.Raise(ok);
        }
        if (!ok) {
            calls_.After(kRewardedRetrySeconds, [this] {
                // Another load may have succeeded during the wait, in which case the retry is
                // dropped.
                if (!rewardedAvailable_) LoadRewarded();
            });
        }
    });
}

void AdMediationSdk::ShowRewardedVideo() {
    if (!rewardedAvailable_) {
        calls_.After(0, [this] {
            onRewardedVideoAdShowFailedEvent.Raise(
                MediationError{kNotReady, "No rewarded video available"});
        });
        return;
    }
    // Cleared at once, ahead of the event, so a second call right after this one takes the failure
    // path above.
    rewardedAvailable_ = false;
    calls_.After(0, [this] { onRewardedVideoAvailabilityChangedEvent.Raise(false); });
    if (rewardedOptions.showFailure) {
        calls_.After(0, [this] {
            onRewardedVideoAdShowFailedEvent.Raise(MediationError{kShowFailed, "Show failed"});
            LoadRewarded();
        });
        return;
    }
    adOnScreen_ = true;
    calls_.After(0, [this] {
        onRewardedVideoAdOpenedEvent.Raise();
        onRewardedVideoAdStartedEvent.Raise();
    });
    // Read now and captured, so changing the options during the video doesn't alter how this
    // showing ends.
    const bool rewardAfterClose = rewardedOptions.rewardAfterClose;
    AdPresenter::Current().ShowRewarded(
        rewardedOptions.videoSeconds,
        [this, rewardAfterClose] {
            calls_.After(0, [this, rewardAfterClose] {
                // Cleared before the events, so their handlers already find no ad on screen. The
                // order is ended, rewarded, closed, or ended, closed and then rewarded when the
                // reward is set to come late.
                adOnScreen_ = false;
                onRewardedVideoAdEndedEvent.Raise();
                if (!rewardAfterClose) onRewardedVideoAdRewardedEvent.Raise("DefaultRewardedVideo");
                onRewardedVideoAdClosedEvent.Raise();
                LoadRewarded();
            });
            // A late reward comes on a frame after the close.
            if (rewardAfterClose) {
                calls_.After(
                    0.1f, [this] { onRewardedVideoAdRewardedEvent.Raise("DefaultRewardedVideo"); });
            }
        },
        [this] {
            // The presenter's other ending: the ad closes with neither an ended event nor a
            // reward, and the next video is loaded all the same.
            calls_.After(0, [this] {
                adOnScreen_ = false;
                onRewardedVideoAdClosedEvent.Raise();
                LoadRewarded();
            });
        });
}

void AdMediationSdk::LoadInterstitial() {
    ++interstitialLoadRequests;
    // A copy taken at the request, so this load keeps its settings even if the options change
    // meanwhile; the network is still checked when it ends.
    const AdStandInOptions o = interstitialOptions;
    calls_.After(o.loadSeconds, [this, o] {
        if (const auto error = LoadError(o)) {
            interstitialReady_ = false;
            onInterstitialAdLoadFailedEvent.Raise(*error);
        } else {
            interstitialReady_ = true;
        }
    });
}

void AdMediationSdk::ShowInterstitial() {
    if (!interstitialReady_ || interstitialOptions.showFailure) {
        // The error is picked while the flag still tells a failed show from a missing ad; the line
        // after it clears the flag in both cases.
        const MediationError error = interstitialReady_
                                         ? MediationError{kShowFailed, "Show failed"}
                                         : MediationError{kNotReady, "No interstitial loaded"};
        interstitialReady_ = false;
        calls_.After(0, [this, error] { onInterstitialAdShowFailedEvent.Raise(error); });
        return;
    }
    interstitialReady_ = false;
    adOnScreen_ = true;
    calls_.After(0, [this] { onInterstitialAdShowSucceededEvent.Raise(); });
    AdPresenter::Current().ShowInterstitial([this] {
        calls_.After(0, [this] {
            adOnScreen_ = false;
            onInterstitialAdClosedEvent.Raise();
        });
    });
}

void AdMediationSdk::Update(float dt) {
    // Without this regular call no load would finish and no queued event would be raised.
    calls_.Update(dt);
}

}  // namespace vp

#pragma once

#include <functional>
#include <string>

#include "engine/AtomicEvent.h"
#include "engine/Clock.h"
#include "services/AdMediation.h"

namespace vp {

class AdNetworkHelper;

class IInterstitialAdHandler {
  public:
    virtual ~IInterstitialAdHandler() = default;
    virtual void Init(const std::string& adID) = 0;
    // callback: called once when the shown interstitial was closed.
    virtual void ShowAd(std::function<void()> callback) = 0;
    virtual bool IsReady() = 0;
};

class IUnskippableVideoAdHandler {
  public:
    virtual ~IUnskippableVideoAdHandler() = default;
    virtual void Init(const std::string& adID) = 0;
    // callback(finished): called when the shown video ends; true when the reward was earned.
    virtual void ShowAd(std::function<void(bool)> callback) = 0;
    virtual bool IsReady() = 0;
};

// Fire OS: the direct ad-network SDK, its events reaching us through AdNetworkHelper.
class InterstitialAdHandlerNetwork final : public IInterstitialAdHandler {
  public:
    ~InterstitialAdHandlerNetwork() override;
    void Init(const std::string& adID) override;
    void ShowAd(std::function<void()> callback) override;
    bool IsReady() override;

    std::function<void()> OnAdClosed;
    std::string adID;
    AdNetworkHelper* adNetworkHelper = nullptr;

  private:
    void OnClosed();
    void OnLoadFailed();
};

class UnskippableVideoAdHandlerNetwork final : public IUnskippableVideoAdHandler {
  public:
    ~UnskippableVideoAdHandlerNetwork() override;
    void Init(const std::string& adID) override;
    void ShowAd(std::function<void(bool)> callback) override;
    bool IsReady() override;

    std::function<void(bool)> OnVideoFinishedcallback;
    AdNetworkHelper* adNetworkHelper = nullptr;

  private:
    void OnClosed();
    void OnShowFailed();
};

// Every other platform: the ad-mediation SDK.
class InterstitialAdHandlerMediation final : public IInterstitialAdHandler {
  public:
    ~InterstitialAdHandlerMediation() override;
    // Subscribes the five reactions. Run again (the retry after an offline start), it first
    // drops the reactions of the earlier run, so each shown interstitial reports one close.
    void Init(const std::string& adID) override;
    void ShowAd(std::function<void()> callback) override;
    bool IsReady() override;
    // Requests a fresh interstitial when the loaded one is an hour old or more.
    void CheckIfInterstitialNeedsReload();

    std::function<void()> OnAdClosed;
    Clock::TimePoint interstitialLoadedTime{};

  private:
    void Unsubscribe();
    void OnLoadFailed(const MediationError& error);
    void OnShowSucceeded();
    void OnShowFailed(const MediationError& error);
    void OnClicked();
    void OnClosed();

    bool subscribed_ = false;
    AtomicEvent<>::Token loadFailed_ = 0, showSucceeded_ = 0, showFailed_ = 0, clicked_ = 0,
                         closed_ = 0;
};

class UnskippableVideoAdHandlerMediation final : public IUnskippableVideoAdHandler {
  public:
    // Subscribes the seven rewarded-video reactions, once for the handler's life.
    UnskippableVideoAdHandlerMediation();
    ~UnskippableVideoAdHandlerMediation() override;
    UnskippableVideoAdHandlerMediation(const UnskippableVideoAdHandlerMediation&) = delete;
    UnskippableVideoAdHandlerMediation& operator=(const UnskippableVideoAdHandlerMediation&) =
        delete;

    void Init(const std::string& adID) override;
    void ShowAd(std::function<void(bool)> callback) override;
    bool IsReady() override;

    bool videoIsReady = false;
    std::function<void(bool)> OnVideoFinishedcallback;
    bool getReward = false;
    bool adIsShowing = false;

  private:
    void OnVideoStarted();
    void OnAdOpened();
    void OnAdRewarded(const std::string& placement);
    void OnAdClosed();
    void OnShowFailed(const MediationError& error);
    void OnAvailabilityChanged(bool available);
    void OnVideoEnded();

    AtomicEvent<>::Token started_ = 0, opened_ = 0, rewarded_ = 0, closed_ = 0, showFailed_ = 0,
                         availability_ = 0, ended_ = 0;
};

// Handlers kept for builds without ads; Init never chooses them.
class InterstitialAdHandlerDebug final : public IInterstitialAdHandler {
  public:
    void Init(const std::string&) override {}
    void ShowAd(std::function<void()>) override {}
    bool IsReady() override { return false; }
};

class UnskippableVideoAdHandlerDebug final : public IUnskippableVideoAdHandler {
  public:
    void Init(const std::string&) override {}
    void ShowAd(std::function<void(bool)>) override {}
    bool IsReady() override { return false; }
};

class InterstitialAdHandlerSocial final : public IInterstitialAdHandler {
  public:
    void Init(const std::string&) override {}
    void ShowAd(std::function<void()>) override {}
    bool IsReady() override { return isLoaded; }

    std::function<void()> OnAdClosed;
    bool isLoaded = false;
    std::string adID;
    bool initFailedNoInternet = false;
};

}  // namespace vp

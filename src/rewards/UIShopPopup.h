#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/AtomicEvent.h"
#include "engine/ElementRef.h"
#include "rewards/VideoReward.h"
#include "screens/UIGotCoinsPopup.h"
#include "screens/UIPopup.h"

namespace vp {

class Element;

// The shop, on the mode selection and the game screen: the timed gift (500 coins every four
// hours) and rewarded videos (50 coins per finished video). Every opener hands in its cash
// refresh. Fields (element paths inside the popup, these by default):
//   {"watchVideoButton": "WatchVideoButton", "collectCoinsText": "CollectCoinsButton/Text",
//    "activityIndicator": "ActivityIndicator", "gotCoinsPopup": "GotCoinsPopup",
//    "requestTimeoutSeconds": 30, "giftValueText": path, "videoValueText": path}
// The last two are optional: lines that say what the gift and a video add to the table's
// meters at the denomination in play ("+$5.00 \u00b7 100 CREDITS"), set each time the shop opens.
// The coins-received popup sits inside the shop, so that one back key press closes it alone.
// A finished video is paid by VideoReward, which outlives the popup, and announced here while
// the shop shows.
class UIShopPopup : public UIPopup {
  public:
    static constexpr std::int64_t COINS_PER_VIDEO = VideoReward::COINS_PER_VIDEO;

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Show(std::function<void()> updateCash);
    void Hide() override;
    void CloseButtonPressed() override;
    void CollectCoinsButtonPressed();
    void WatchVideoButtonPressed();
    void UpdateVideoButton();
    // A finished video's coins, just paid (VideoReward): the reward sound, the opener's cash
    // refresh, the coins-received popup.
    void AnnounceVideoReward();
    void ShowPopup(std::function<void()> cashRefresh) override { Show(std::move(cashRefresh)); }

    bool IsRequestingVideo() const;
    UIGotCoinsPopup& GotCoinsPopup() const { return *gotCoinsPopup; }

  private:
    void RefreshGiftLabel();
    void RefreshValueLines();
    void Subscribe();
    void Unsubscribe();
    void EndRequest();
    void OnVideoOpened();
    void OnVideoAborted();

    // A video request that no ad event answers within this many real seconds ends as if
    // aborted, so that a silent ad service cannot lock the shop for good.
    float requestTimeoutSeconds_ = 30.0f;

    ElementRef WatchVideoButton{*this, "watchVideoButton", "WatchVideoButton", RefScope::Below};
    ElementRef CollectCoinsText{*this, "collectCoinsText", "CollectCoinsButton/Text",
                                RefScope::Below};
    ElementRef activityIndicator{*this, "activityIndicator", "ActivityIndicator", RefScope::Below};
    ElementRef giftValueText_{*this, "giftValueText", "", RefScope::Below, RefNeed::WhenGiven};
    ElementRef videoValueText_{*this, "videoValueText", "", RefScope::Below, RefNeed::WhenGiven};
    ComponentRef<UIGotCoinsPopup> gotCoinsPopup{
        *this,           "gotCoinsPopup",   "GotCoinsPopup",
        RefScope::Below, RefNeed::Required, "lacks its UIGotCoinsPopup"};
    float secCounter = 0.0f;
    float requestSeconds_ = 0.0f;
    std::function<void()> updateCash;

    bool subscribed_ = false;
    AtomicEvent<>::Token abortedToken_ = 0;
    AtomicEvent<>::Token openedToken_ = 0;
    std::optional<AtomicEvent<bool>::Token> availabilityToken_;
};

}  // namespace vp

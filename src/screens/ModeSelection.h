#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "rewards/CashDisplay.h"
#include "rewards/UIShopPopup.h"
#include "screens/UIGotCoinsPopup.h"
#include "screens/UIOptionPopup.h"

namespace vp {

class Element;
class Paytable;
class SocialLogin;

// The mode selection screen: the cash and the gift countdown, the mode button, the shop and
// the options, an interstitial on arrival under fixed rules, the re-engagement notifications
// on every arrival, the social login with its one-time bonus and the friend invites. The back
// key returns to the start screen.
class ModeSelection : public Component, public CashDisplay {
  public:
    static constexpr const char* FREE_COINS = "FreeCoins";

    ModeSelection();
    ~ModeSelection() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ModeSelectedPressed(const std::string& modeID);
    void BuyCoinsPressed();
    void GetFreeCoinsPressed();
    void CollectCoinsPressed();
    void OptionsPressed();
    void AddFriendsPressed();
    void XPMButtonPressed();
    // The game library: every game, with its return.
    void AllGamesPressed();

    void UpdateCash();
    void RefreshCash() override { UpdateCash(); }
    static std::string formatTime(int seconds);
    // The bonus button's text for the gift's remaining seconds.
    static std::string BonusButtonText(int remainingSeconds);

    SocialLogin& Social() const { return *social_; }

  private:
    void OpenShop();
    void ShowInterstitial();

    ComponentRef<UIShopPopup> shopPopup{*this, "", "ShopPopup"};
    ComponentRef<UIOptionPopup> optionsPopup{*this, "", "OptionsPopup"};
    ComponentRef<UIGotCoinsPopup> gotCoinsPopupSocial{*this, "", "GotCoinsPopupSocial"};
    ElementRef cashText{*this, "", "CashBar/CashText"};
    ElementRef bonusButtonText{*this, "", "CollectCoinsButton/Text"};
    std::map<std::string, std::unique_ptr<Paytable>> paytables;

    std::unique_ptr<SocialLogin> social_;
};

// A "new" badge on a mode button, hidden unless "ShowBadge_" + its id is set. Fields:
// {"badgeID": "PTDeucesWild"}.
class BadgeNew : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Start() override;

    std::string badgeID;
};

}  // namespace vp

#pragma once

#include <functional>

#include "engine/ElementRef.h"
#include "rewards/UIShopPopup.h"
#include "screens/CashRefreshSource.h"
#include "screens/UIPopup.h"

namespace vp {

class Element;

// The not-enough-credits popup of the game screen: offers the shop, which then refreshes the
// game screen's bet and cash, and, when the game screen says so, what the bet lacks and the
// largest bet that fits on a button of its own. Fields: {"shopPopup": "ShopPopup",
// "shortfallText": path, "fitButton": path (a button with a "Text" child)}; the last two are
// optional.
class UINoCreditsPopup : public UIPopup {
  public:
    void Awake() override;
    void Show();
    void ShowPopup(std::function<void()> cashRefresh) override;
    // Shown for a refused deal: shortfall ("NEED 4 MORE CREDITS FOR BET 5") and, unless offer
    // is empty, a button reading offer ("BET 1") that runs takeOffer and closes the popup.
    void ShowOffer(std::function<void()> cashRefresh, const std::string& shortfall,
                   const std::string& offer, std::function<void()> takeOffer);
    void GetMoreCoinsButtonPressed();
    void FitButtonPressed();

  private:
    ComponentRef<UIShopPopup> shopPopup{*this, "shopPopup", "ShopPopup"};
    ElementRef shortfallText_{*this, "shortfallText", "", RefScope::Below, RefNeed::WhenGiven};
    ElementRef fitButton_{*this, "fitButton", "", RefScope::Below, RefNeed::WhenGiven};
    // The game screen's refresh, where there is one, takes the opener's place.
    ComponentRef<CashRefreshSource> gameCash_{*this, "", "GameCore", RefScope::Screen,
                                              RefNeed::Optional};
    std::function<void()> openerRefresh_;
    std::function<void()> takeOffer_;
};

// The gift-ready popup of the game screen: collect leads to the shop. Fields:
// {"shopPopup": "ShopPopup", "valueText": path (optional: the line that says what the gift adds
// to the meters, "+$5.00 \u00b7 100 CREDITS")}.
class UIBonusPopup : public UIPopup {
  public:
    void Awake() override;
    void Show(std::function<void()> cashRefresh);
    void ShowPopup(std::function<void()> cashRefresh) override { Show(std::move(cashRefresh)); }
    void CollectButtonPressed();

  private:
    ComponentRef<UIShopPopup> shopPopup{*this, "shopPopup", "ShopPopup"};
    ElementRef valueText_{*this, "valueText", "", RefScope::Below, RefNeed::WhenGiven};
    std::function<void()> updateCash;
};

// The review prompt, in two steps: "enjoying the game?", then "rate it?"; the store page opens
// only from the second step. It does not close on the back key. Fields (paths inside the
// popup, these by default): {"buttonHolder": "ButtonHolder", "textBox1": "TextBox1",
// "textBox2": "TextBox2", "noButtonText": "ButtonHolder/NoButton/Text",
// "yesButtonText": "ButtonHolder/YesButton/Text"}.
class UIRateUsPopup : public UIPopup {
  public:
    UIRateUsPopup() : UIPopup(/*closesOnBackKey=*/false) {}
    void Awake() override;
    void Show();
    void ShowPopup(std::function<void()>) override { Show(); }
    void Hide() override;
    void YesButtonPressed();
    void NoButtonPressed();
    int Step() const { return step; }

  private:
    ElementRef ButtonHolder{*this, "buttonHolder", "ButtonHolder", RefScope::Below};
    ElementRef TextBox1{*this, "textBox1", "TextBox1", RefScope::Below};
    ElementRef TextBox2{*this, "textBox2", "TextBox2", RefScope::Below};
    ElementRef NoButtonText{*this, "noButtonText", "ButtonHolder/NoButton/Text", RefScope::Below};
    ElementRef YesButtonText{*this, "yesButtonText", "ButtonHolder/YesButton/Text",
                             RefScope::Below};
    int step = 0;
};

}  // namespace vp

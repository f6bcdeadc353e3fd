#pragma once

#include <functional>

#include "screens/UIPopup.h"

namespace vp {

class Element;
class UIShopPopup;

// The not-enough-credits popup of the game screen: offers the shop, which then refreshes the
// game screen's bet and cash. Fields: {"shopPopup": "ShopPopup"}.
class UINoCreditsPopup : public UIPopup {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Show();
    void ShowPopup(std::function<void()> cashRefresh) override;
    void GetMoreCoinsButtonPressed();

  private:
    std::string shopPath_ = "ShopPopup";
    UIShopPopup* shopPopup = nullptr;
    std::function<void()> openerRefresh_;
};

// The gift-ready popup of the game screen: collect leads to the shop. Fields:
// {"shopPopup": "ShopPopup"}.
class UIBonusPopup : public UIPopup {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Show(std::function<void()> cashRefresh);
    void ShowPopup(std::function<void()> cashRefresh) override { Show(std::move(cashRefresh)); }
    void CollectButtonPressed();

  private:
    std::string shopPath_ = "ShopPopup";
    UIShopPopup* shopPopup = nullptr;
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
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Show();
    void ShowPopup(std::function<void()>) override { Show(); }
    void Hide() override;
    void YesButtonPressed();
    void NoButtonPressed();
    int Step() const { return step; }

  private:
    std::string holderPath_ = "ButtonHolder";
    std::string box1Path_ = "TextBox1";
    std::string box2Path_ = "TextBox2";
    std::string noTextPath_ = "ButtonHolder/NoButton/Text";
    std::string yesTextPath_ = "ButtonHolder/YesButton/Text";
    Element* ButtonHolder = nullptr;
    Element* TextBox1 = nullptr;
    Element* TextBox2 = nullptr;
    Element* NoButtonText = nullptr;
    Element* YesButtonText = nullptr;
    int step = 0;
};

}  // namespace vp

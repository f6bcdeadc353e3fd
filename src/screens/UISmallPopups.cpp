/*
 * Three popups that lead the player from the game to the shop or the store page. Each Awake binds
 * its references and registers its button handlers by name, and each way of showing sets up the
 * state its buttons act on. For the first two popups that state is the opener's cash refresh,
 * which is kept until a button hands it to the shop; the review prompt keeps a step number that
 * gives its two buttons their meaning.
 */
#include "screens/UISmallPopups.h"

#include "Halyard/HLY.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "rewards/CoinGift.h"
#include "rewards/UIShopPopup.h"
#include "screens/CashRefreshSource.h"
#include "screens/ScreenHelpers.h"
#include "services/Services.h"
#include "services/UrlOpener.h"

namespace vp {

// --- not enough credits ---

void UINoCreditsPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    RegisterCloseHandler();
    RegisterHandler("GetMoreCoinsButtonPressed", [this] { GetMoreCoinsButtonPressed(); });
    RegisterHandler("FitButtonPressed", [this] { FitButtonPressed(); });
}

void UINoCreditsPopup::Show() {
    ShowElement();
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::NOT_ENOUGH_CREDITS_POPUP);
}

void UINoCreditsPopup::ShowPopup(std::function<void()> cashRefresh) {
    // Goes through ShowOffer with empty texts, so that a shortfall or an offer left from an
    // earlier refused deal is cleared.
    ShowOffer(std::move(cashRefresh), "", "", {});
}

void UINoCreditsPopup::ShowOffer(std::function<void()> cashRefresh, const std::string& shortfall,
                                 const std::string& offer, std::function<void()> takeOffer) {
    openerRefresh_ = std::move(cashRefresh);
    // An empty offer drops takeOffer even when one is passed, and without a function to run the
    // button below is hidden.
    takeOffer_ = offer.empty() ? std::function<void()>{} : std::move(takeOffer);
    if (shortfallText_ != nullptr) shortfallText_->SetText(shortfall);
    if (fitButton_ != nullptr) {
        fitButton_->SetActive(static_cast<bool>(takeOffer_));
        if (Element* label = fitButton_->Find("Text")) label->SetText(offer);
    }
    Show();
}

void UINoCreditsPopup::FitButtonPressed() {
    PlayClick();
    // Taken out of the member before it runs, so that an offer is used once and the function is
    // called with the popup already hidden. It may therefore open this popup again with a new
    // offer without that offer being cleared here.
    const std::function<void()> take = std::move(takeOffer_);
    takeOffer_ = {};
    Hide();
    if (take) take();
}

void UINoCreditsPopup::GetMoreCoinsButtonPressed() {
    PlayClick();
    std::function<void()> refresh = openerRefresh_;
    if (gameCash_ != nullptr) refresh = gameCash_->CashRefresh();
    shopPopup->Show(std::move(refresh));
    Hide();
}

// --- gift ready ---

void UIBonusPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    RegisterCloseHandler();
    RegisterHandler("CollectButtonPressed", [this] { CollectButtonPressed(); });
}

void UIBonusPopup::Show(std::function<void()> cashRefresh) {
    ShowElement();
    updateCash = std::move(cashRefresh);
    if (valueText_ != nullptr)
        valueText_->SetText(CoinsInMeterUnits(CoinGift::coinsPerGift, GameRound::coinsPerBet));
}

void UIBonusPopup::CollectButtonPressed() {
    PlayClick();
    shopPopup->Show(updateCash);
    Hide();
}

// --- review prompt ---

void UIRateUsPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    RegisterHandler("YesButtonPressed", [this] { YesButtonPressed(); });
    RegisterHandler("NoButtonPressed", [this] { NoButtonPressed(); });
}

void UIRateUsPopup::Show() {
    ShowElement();
    // Hide switches the button holder off as well, so each opening has to switch it on again and
    // go back to the first question.
    ButtonHolder->SetActive(true);
    step = 0;
    TextBox1->SetActive(true);
    TextBox2->SetActive(false);
    NoButtonText->SetText("NOT REALLY");
    YesButtonText->SetText("YES!");
}

void UIRateUsPopup::Hide() {
    UIPopup::Hide();
    ButtonHolder->SetActive(false);
}

void UIRateUsPopup::YesButtonPressed() {
    PlayClick();
    if (step == 0) {
        HLY::analytics.TrackEvent(AnalyticsEventCatalogue::REVIEW_ENJOYING_YES);
        // From here on both buttons answer the second question: NO closes without tracking an
        // event, and YES goes on to the store page.
        step = 1;
        TextBox1->SetActive(false);
        TextBox2->SetActive(true);
        NoButtonText->SetText("NO, THANKS");
        YesButtonText->SetText("YES, SURE");
        return;
    }
    // An exception is logged and goes no further, so that Hide still runs; the back key does not
    // close this popup.
    try {
        services::Get<services::UrlOpener>().Open(HLY::platformString.GetString("storeURL"));
    } catch (const std::exception& e) {
        Log::Error(std::string("The store page cannot be opened: ") + e.what());
    }
    Hide();
}

void UIRateUsPopup::NoButtonPressed() {
    PlayClick();
    if (step == 0) HLY::analytics.TrackEvent(AnalyticsEventCatalogue::REVIEW_ENJOYING_NOT_REALLY);
    Hide();
}

VP_REGISTER_COMPONENT(UINoCreditsPopup);
VP_REGISTER_COMPONENT(UIBonusPopup);
VP_REGISTER_COMPONENT(UIRateUsPopup);

}  // namespace vp

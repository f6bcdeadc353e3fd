#pragma once

#include <array>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "trainer/TrainerCardsHost.h"
#include "trainer/TrainerJudgement.h"
#include "trainer/UICardTrainer.h"

namespace vp {

class Element;
class UICardTrainer;

// The trainer's feedback panel ("TrainerUI"): the not-optimal panel with the recommended hold
// as five small cards and in words ("BestHoldText"), the two optimal panels (one for rows in
// the upper part of the paytable, one for the lower) with and without the streak line, and the
// hint. A press on the panel shows the recommended hold on the table cards until the finger
// leaves it; a tap (a click) keeps it shown until the next tap.
class UITrainer : public Component {
  public:
    // A press released sooner than this is a tap.
    static constexpr double kTapSeconds = 0.3;

    void Awake() override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    // The panel with the recommended hold; the streak restarts and the hint counter rises.
    void ShowNotOptimal(const std::array<Card, 5>& optimalHand);
    // The optimal panel of the upper (top) or lower variant; true when it shows the streak
    // line (from the second optimal hold in a row on).
    bool ShowOptimal(bool top);
    void Hide();

    int optimalCounter() const { return streak.optimalCounter; }
    // The table cards show the recommended hold (pressed, or kept by a tap).
    bool IsShowingBestHold() const { return showingBest_; }

    ElementRef notOptimalHolder{*this, "", "NotOptimal"};
    ElementRef optimalHolder1{*this, "", "Optimal1"};
    ElementRef optimalHolder2{*this, "", "Optimal2"};
    ElementRef optimalHolder1_row{*this, "", "Optimal1_row"};
    ElementRef optimalHolder1_no_row{*this, "", "Optimal1_noRow"};
    ElementRef optimalHolder2_row{*this, "", "Optimal2_row"};
    ElementRef optimalHolder2_no_row{*this, "", "Optimal2_noRow"};
    std::array<ComponentRef<UICardTrainer>, 5> cards{{
        {*this, "", "NotOptimal/Cards/TrainerCard1", RefScope::Screen, RefNeed::Required,
         "has no UICardTrainer"},
        {*this, "", "NotOptimal/Cards/TrainerCard2", RefScope::Screen, RefNeed::Required,
         "has no UICardTrainer"},
        {*this, "", "NotOptimal/Cards/TrainerCard3", RefScope::Screen, RefNeed::Required,
         "has no UICardTrainer"},
        {*this, "", "NotOptimal/Cards/TrainerCard4", RefScope::Screen, RefNeed::Required,
         "has no UICardTrainer"},
        {*this, "", "NotOptimal/Cards/TrainerCard5", RefScope::Screen, RefNeed::Required,
         "has no UICardTrainer"},
    }};
    ComponentRef<TrainerCardsHost> gameCore{*this, "", "GameCore"};
    ElementRef toolTip{*this, "", "TrainerTooltip"};
    ElementRef optimalInARowText1{*this, "", "Optimal1_row_text"};
    ElementRef optimalInARowText2{*this, "", "Optimal2_row_text"};
    ElementRef bestHoldText{*this, "", "BestHoldText"};

  private:
    void ShowBestHold();
    void HideBestHold();

    TrainerStreak streak;
    bool showingBest_ = false;
    bool pinned_ = false;       // a tap keeps the recommended hold on the table
    bool pressPinned_ = false;  // it was kept when the current press began
    bool pointerOver_ = false;
    double pressStart_ = 0.0;
};

}  // namespace vp

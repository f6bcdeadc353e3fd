#pragma once

#include <array>

#include "cards/Card.h"
#include "engine/Component.h"
#include "trainer/TrainerJudgement.h"

namespace vp {

class Element;
class TrainerCardsHost;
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

    Element* notOptimalHolder = nullptr;
    Element* optimalHolder1 = nullptr;
    Element* optimalHolder2 = nullptr;
    Element* optimalHolder1_row = nullptr;
    Element* optimalHolder1_no_row = nullptr;
    Element* optimalHolder2_row = nullptr;
    Element* optimalHolder2_no_row = nullptr;
    std::array<UICardTrainer*, 5> cards{};
    TrainerCardsHost* gameCore = nullptr;
    Element* toolTip = nullptr;
    Element* optimalInARowText1 = nullptr;
    Element* optimalInARowText2 = nullptr;
    Element* bestHoldText = nullptr;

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

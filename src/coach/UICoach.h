#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "coach/CoachDrill.h"
#include "coach/CoachJudgement.h"
#include "coach/CoachOptions.h"
#include "coach/CoachTables.h"
#include "coach/UICoachWarning.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "game/GameCore.h"
#include "history/HandValues.h"

namespace vp {

// The exact coach at the table ("CoachUI"), beside the sampled trainer: the exact value of all
// 32 holds of every deal, ready before DRAW appears; after the draw a panel with the player's
// hold and the best one in words, both values and the cost ("CoachPanel"), and a WHY view with
// the five best holds ("CoachWhy"); before a costly draw, when the player asked for it, the
// warning ("CoachWarningPopup"); and the drills, practice hands that stake nothing.
//
// GameCore calls it at the deal, when DRAW appears, when DRAW is pressed, at the draw and at
// the payout; every verdict goes out through GameCore's coachVerdicts feed.
class UICoach : public Component {
  public:
    static constexpr int kDrillHands = 5;
    static constexpr int kWhyLines = 5;

    void Awake() override;
    void Start() override;

    // --- the round, from GameCore ---
    // A deal is about to be made: true when it is a drill hand (no stake, no pay).
    bool DrillDealing() const { return drill_ && !drill_->Done(); }
    // The drill's next deal, in dealt order.
    std::array<Card, 5> NextDrillDeal();
    // The five cards are on the table at this bet.
    void OnDeal(const std::array<Card, 5>& dealt, int bet, bool drillHand);
    // DRAW is about to appear: the values are made now at the latest.
    void OnDrawOffered();
    // DRAW was pressed with the holds on the table: true when the coach holds the draw back
    // (the warning is up); DRAW ANYWAY then draws through GameCore::Draw.
    bool HoldsTheDraw();
    // The draw is made with this hold (five flags in card order).
    void OnDraw(const std::array<int, 5>& held);
    // The draw is paid (or, for a drill hand, shown).
    void OnPaid();
    // Every deal and double-up start.
    void Hide();

    // --- the player's buttons ---
    void WhyPressed();
    void WhyClosePressed();
    void PractiseMyMistakesPressed();
    void PractiseHardHandsPressed();

    // Where PRACTISE MY MISTAKES takes its deals: the mistakes this table has seen (the
    // latest first), unless a keeper of the hand history hands in its own.
    std::function<std::vector<std::array<Card, 5>>(const std::string& variant, int count)>
        mistakeSource;

    // The source of the exact values the table's hand history keeps (CoachHandValues over
    // this coach's values and tables), for as long as this coach lives; the history's own
    // exact engine after.
    std::unique_ptr<HandValueSource> MakeHandValues();

    // --- for tests and tools ---
    const std::optional<CoachHoldValues>& Values() const { return values_; }
    const std::optional<CoachVerdict>& LastVerdict() const { return verdict_; }
    const CoachDrill* Drill() const { return drill_.get(); }
    CoachTables* Tables() { return tables_.get(); }
    const std::vector<std::array<Card, 5>>& Mistakes() const { return mistakes_; }

  private:
    CoachTables& EnsureTables();
    int TableHoldMask() const;
    void ShowPanel();
    void ShowDrillLine();
    void StartDrill(std::string title, std::vector<std::array<Card, 5>> deals);
    void RememberMistake(const std::array<Card, 5>& dealt);

    ComponentRef<GameCore> gameCore{*this, "", "GameCore"};
    ElementRef panel{*this, "", "CoachPanel"};
    ElementRef wordsText{*this, "", "CoachWords"};
    ElementRef valuesText{*this, "", "CoachValues"};
    ElementRef costText{*this, "", "CoachCost"};
    ElementRef drillBar{*this, "", "CoachDrill"};
    ElementRef drillText{*this, "", "CoachDrillText"};
    ElementRef why{*this, "", "CoachWhy"};
    ElementRefs whyLines{*this, "", NumberedPaths("CoachWhyLine", kWhyLines)};
    ElementRefs whyValues{*this, "", NumberedPaths("CoachWhyValue", kWhyLines)};
    ComponentRef<UICoachWarning> warning{*this, "", "CoachWarningPopup"};

    std::unique_ptr<CoachTables> tables_;
    std::array<Card, 5> dealt_{};
    int bet_ = 1;
    bool drillHand_ = false;
    bool warned_ = false;
    bool drawingAnyway_ = false;
    std::optional<CoachHoldValues> values_;
    std::optional<CoachVerdict> verdict_;
    std::unique_ptr<CoachDrill> drill_;
    std::vector<std::array<Card, 5>> mistakes_;
    // Read by the hand history's value source, which may outlive this component.
    std::shared_ptr<UICoach*> self_ = std::make_shared<UICoach*>(this);
};

}  // namespace vp

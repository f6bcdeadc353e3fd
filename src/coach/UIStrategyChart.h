#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "game/GameCore.h"
#include "screens/UIScrollList.h"

namespace vp {

class TableChart;

// The strategy chart of the game on the table ("StrategyUI"): STRATEGY in the options opens a
// full-screen popup ("StrategyPopup") with the chart's lines, one a row of a scroll list
// ("StrategyList", rows made from the template "StrategyLineRow"), the chart's return beside
// the best play's ("StrategySummary"), and, after a draw, the line the chart picks for that
// deal marked and whether the hold drawn was the chart's ("StrategyDeal"). The chart is worked
// out in the background and taken from the cache in the data directory when it is there;
// until it is in, "StrategyStatus" says so. With the coach on, the coach panel's "CoachChart"
// names the chart line of the best hold once the chart is in.
class UIStrategyChart : public Component {
  public:
    static constexpr const char* kWorking = "WORKING OUT THE CHART\u2026";

    UIStrategyChart();
    ~UIStrategyChart() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void ShowPressed();
    void ClosePressed();
    bool IsShowing() const;

    // --- for tests and tools ---
    // The chart for the table at the bet it was last asked for; null before that.
    TableChart* Chart() { return chart_.get(); }
    // The row marked for the deal after its draw; -1 when none.
    int MarkedLine() const { return marked_; }

  private:
    // The chart of the table's paytable at this bet, started when it is not the one there.
    TableChart& EnsureChart(int bet);
    void Fill();
    void MarkDeal();
    void FillCoachLine();

    ComponentRef<GameCore> gameCore{*this, "", "GameCore"};
    ElementRef popup{*this, "", "StrategyPopup"};
    ComponentRef<UIScrollList> list{*this, "", "StrategyList"};
    ElementRef statusText{*this, "", "StrategyStatus"};
    ElementRef summaryText{*this, "", "StrategySummary"};
    ElementRef dealText{*this, "", "StrategyDeal"};
    // A table without the coach has none.
    ElementRef coachChartText{*this, "", "CoachChart", RefScope::Screen, RefNeed::Optional};

    std::unique_ptr<TableChart> chart_;
    // Charts of another bet still being worked out: stopped, and dropped once their workers end,
    // so that changing the bet never waits for one.
    std::vector<std::unique_ptr<TableChart>> retired_;
    bool startChart_ = false;
    bool filled_ = false;
    int marked_ = -1;
    // The deal and best hold the coach's last verdict named, its line still to be given.
    std::array<Card, 5> coachDeal_{};
    int coachBest_ = 0;
    bool coachLinePending_ = false;
    std::shared_ptr<void> verdicts_;
};

}  // namespace vp

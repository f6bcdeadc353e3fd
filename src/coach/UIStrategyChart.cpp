#include "coach/UIStrategyChart.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "coach/CoachOptions.h"
#include "coach/TableChart.h"
#include "engine/DataDirectory.h"
#include "engine/Element.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/GameCore.h"
#include "screens/ScreenHelpers.h"
#include "screens/UIScrollList.h"

namespace vp {

VP_REGISTER_COMPONENT(UIStrategyChart);

namespace {

constexpr const char* kRowTemplate = "StrategyLineRow";
// A line of long lists of values gets a row of two lines of text.
constexpr const char* kLongRowTemplate = "StrategyLongLineRow";
constexpr std::size_t kLongLine = 56;

// Chart lines read in lower case ("4 to a royal, KQJ"); the table's texts are capitals.
std::string Capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f %%", share * 100.0);
    return buf;
}

void SetChild(Element& row, std::string_view child, std::string text) {
    if (Element* e = row.Find(child)) e->SetText(std::move(text));
}

int MaskOf(const std::array<int, 5>& held) {
    int mask = 0;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i] != 0) mask |= 1 << i;
    return mask;
}

}  // namespace

UIStrategyChart::UIStrategyChart() = default;
UIStrategyChart::~UIStrategyChart() = default;

void UIStrategyChart::Awake() {
    RegisterHandler("ShowPressed", [this] { ShowPressed(); });
    RegisterHandler("ClosePressed", [this] { ClosePressed(); });
    BindReferences();  // the game's verdicts reach it from the first deal
    if (coachChartText != nullptr) coachChartText->SetText("");
    popup->SetActive(false);
    verdicts_ = gameCore->coachVerdicts.Subscribe([this](const CoachVerdict& v) {
        coachDeal_ = gameCore->Round().dealHand;
        coachBest_ = v.bestMask;
        coachLinePending_ = coachChartText != nullptr;
        if (!coachLinePending_) return;
        coachChartText->SetText("");
        if (EnsureChart(gameCore->Round().betNumber).Poll()) FillCoachLine();
    });
}

void UIStrategyChart::Start() {
    // With the coach on, the chart is worked out while the player looks at the table, so that
    // the first panel can name its line. Left to the first frame: the table's bet is read at
    // its own start.
    startChart_ = CoachOptions::Load().On();
}

void UIStrategyChart::Update() {
    if (startChart_) {
        startChart_ = false;
        EnsureChart(gameCore->Round().betNumber);
    }
    std::erase_if(retired_, [](const std::unique_ptr<TableChart>& c) { return c->Poll(); });
    // A chart asked for follows the bet (the royal may pay more at five credits) once a hand is
    // dealt at it: stepping through the bets starts no work for the bets passed over.
    if (chart_ && gameCore->Round().hasDealed && chart_->Bet() != gameCore->Round().betNumber)
        EnsureChart(gameCore->Round().betNumber);
    if (!chart_ || filled_) return;
    if (!chart_->Poll()) return;
    if (coachLinePending_) FillCoachLine();
    if (IsShowing()) Fill();
}

void UIStrategyChart::LateUpdate() {
    // After the table's own step, so that the back key closes this and nothing below it.
    if (IsShowing() && Input::GetBackKey()) ClosePressed();
}

bool UIStrategyChart::IsShowing() const {
    return popup != nullptr && popup->ActiveInHierarchy();
}

TableChart& UIStrategyChart::EnsureChart(int bet) {
    const Paytable& paytable = GameRound::EnsurePaytable();
    if (!chart_ || chart_->Bet() != bet ||
        chart_->Key() != ChartKey(paytable, bet, TableChart::kMaxLines)) {
        // The chart of the bet left is of no use any more: stopped, and dropped once it ends.
        if (chart_ && !chart_->Poll()) {
            chart_->Stop();
            retired_.push_back(std::move(chart_));
        }
        chart_ = std::make_unique<TableChart>(paytable, bet, DataDirectory::Get());
        filled_ = false;
    }
    return *chart_;
}

void UIStrategyChart::ShowPressed() {
    if (popup == nullptr) return;  // never awoken: its screen failed to build
    PlayClick();
    popup->SetActive(true);
    EnsureChart(gameCore->Round().betNumber);
    filled_ = false;
    if (chart_->Poll()) {
        Fill();
    } else {
        list->Clear();
        list->Layout();
        marked_ = -1;
        statusText->SetText(kWorking);
        summaryText->SetText(GameRound::EnsurePaytable().modeName);
        dealText->SetText("");
    }
}

void UIStrategyChart::ClosePressed() {
    PlayClick();
    popup->SetActive(false);
}

void UIStrategyChart::Fill() {
    filled_ = true;
    list->Clear();
    marked_ = -1;
    dealText->SetText("");
    const StrategyChart* chart = chart_->Chart();
    const std::string name = GameRound::EnsurePaytable().modeName;
    if (chart == nullptr) {
        statusText->SetText("NO CHART FOR THIS GAME");
        summaryText->SetText(name);
        list->Layout();
        return;
    }
    statusText->SetText("");
    summaryText->SetText(name + " AT " + std::to_string(chart_->Bet()) +
                         (chart_->Bet() == 1 ? " CREDIT" : " CREDITS") + " \u00b7 CHART " +
                         Percent(chart->returnValue) + " \u00b7 BEST PLAY " +
                         Percent(chart->optimal));
    const Element& templ = NeedTemplate(kRowTemplate);
    const Element& longTempl = NeedTemplate(kLongRowTemplate);
    for (std::size_t i = 0; i < chart->lines.size(); ++i) {
        Element& row = list->AddRow(chart->lines[i].size() > kLongLine ? longTempl : templ,
                                    "Line " + std::to_string(i + 1), true);
        SetChild(row, "Number", std::to_string(i + 1) + ".");
        SetChild(row, "Line", Capitals(chart->lines[i]));
        SetChild(row, "Mark", "");
    }
    MarkDeal();
    list->Layout();
}

void UIStrategyChart::MarkDeal() {
    // Only after the draw: before it, the mark would play the hand for the player.
    if (gameCore->Round().hasDealed || gameCore->Round().dealHand[0].value == Value::Nothing)
        return;
    ChartPlayer* player = chart_->Player();
    if (player == nullptr) return;
    ChartPlayer::Choice choice;
    try {
        choice = player->Choose(gameCore->Round().dealHand);
    } catch (const std::invalid_argument& e) {
        Log::Warning(std::string("The strategy chart cannot play the last deal: ") + e.what());
        return;
    }
    const bool matched = choice.hold == MaskOf(gameCore->Round().playerCardsHolded);
    const std::string verdict =
        matched ? "YOUR HOLD WAS THE CHART'S" : "YOUR HOLD WAS NOT THE CHART'S";
    if (choice.line >= static_cast<int>(list->RowCount())) {
        dealText->SetText("LAST DEAL: NO LINE, DRAW FIVE \u00b7 " + verdict);
        return;
    }
    marked_ = choice.line;
    Element& row = list->Row(static_cast<std::size_t>(choice.line));
    SetChild(row, "Mark", "LAST DEAL");
    list->Select(choice.line);
    dealText->SetText("LAST DEAL: LINE " + std::to_string(choice.line + 1) + " \u00b7 " + verdict);
}

void UIStrategyChart::FillCoachLine() {
    coachLinePending_ = false;
    if (coachChartText == nullptr || !chart_) return;
    const StrategyChart* chart = chart_->Chart();
    ChartPlayer* player = chart_->Player();
    if (chart == nullptr || player == nullptr) return;
    int line = -1;
    try {
        line = player->LineOfHold(coachDeal_, coachBest_);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (line < 0) {
        coachChartText->SetText("CHART: NO LINE HOLDS THIS");
    } else if (line >= static_cast<int>(chart->lines.size())) {
        coachChartText->SetText("CHART: DRAW FIVE");
    } else {
        coachChartText->SetText("CHART: " + Capitals(chart->lines[static_cast<std::size_t>(line)]));
    }
}

}  // namespace vp

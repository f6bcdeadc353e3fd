/*
 * Runs the coach at the table: it values the deal, can hold up a costly draw, judges the hold and
 * shows the verdict, and it runs practice drills. A hand passes through OnDeal, HoldsTheDraw,
 * OnDraw and OnPaid, which share the state OnDeal resets: cards, bet, values, verdict and warning
 * flags. OnDrawOffered fills the values at whichever step first finds the tables usable. OnDraw
 * makes the verdict, without which OnPaid shows nothing. Drills take their deals from the player's
 * mistakes or from the tables' hard deals.
 */
#include "coach/UICoach.h"

#include <algorithm>

#include "coach/CoachHandValues.h"
#include "coach/UICoachWarning.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameCore.h"
#include "screens/ScreenHelpers.h"
#include "table/UICard.h"

namespace vp {

VP_REGISTER_COMPONENT(UICoach);

namespace {

constexpr std::size_t kMistakesKept = 50;

// Compares position by position: the same five cards in another order are a different deal,
// because hold masks refer to positions.
bool SameDeal(const std::array<Card, 5>& a, const std::array<Card, 5>& b) {
    for (std::size_t i = 0; i < 5; ++i)
        if (!SameCard(a[i], b[i])) return false;
    return true;
}

}  // namespace

void UICoach::Awake() {
    RegisterHandler("WhyPressed", [this] { WhyPressed(); });
    RegisterHandler("WhyClosePressed", [this] { WhyClosePressed(); });
    RegisterHandler("PractiseMyMistakesPressed", [this] { PractiseMyMistakesPressed(); });
    RegisterHandler("PractiseHardHandsPressed", [this] { PractiseHardHandsPressed(); });
    // Found here, not at Start: the game screen may deal (an interrupted round dealt again)
    // before this component's Start has run.
    BindReferences();
}

void UICoach::Start() {
    // The tables are built while the player looks at the table, so that the first deal's
    // values are there before its DRAW; the table's hand history values its hands with them
    // too, the coach switched on or not.
    if (!tables_) EnsureTables();
}

CoachTables& UICoach::EnsureTables() {
    const Paytable& paytable = GameRound::EnsurePaytable();
    // A change of paytable replaces the tables. The old ones wait for their own build to end
    // before they go, and advisors or hard-deal lists taken from them must not be used afterwards.
    if (!tables_ || tables_->VariantName() != paytable.RecordName())
        tables_ = std::make_unique<CoachTables>(paytable);
    return *tables_;
}

std::unique_ptr<HandValueSource> UICoach::MakeHandValues() {
    return std::make_unique<CoachHandValues>(
        [alive = std::weak_ptr<UICoach*>(self_)](const std::array<Card, 5>& dealt, int bet) {
            CoachHandValues::Sources found;
            // The source may outlive this component, so it keeps only a weak pointer. When the
            // coach is gone both sources stay null and the hand is counted directly.
            const std::shared_ptr<UICoach*> coach = alive.lock();
            if (!coach) return found;
            UICoach& c = **coach;
            // values_ belongs to the last deal made here, so both cards and bet must match. The
            // pointer handed out lasts only until the next OnDeal resets values_.
            if (c.values_ && c.bet_ == bet && SameDeal(c.dealt_, dealt))
                found.dealValues = &*c.values_;
            found.tables = c.tables_.get();
            return found;
        });
}

// Needs a drill in progress: drill_ is used without a test.
std::array<Card, 5> UICoach::NextDrillDeal() {
    return drill_->Next([](int n) { return Random::Range(0, n); });
}

void UICoach::OnDeal(const std::array<Card, 5>& dealt, int bet, bool drillHand) {
    if (panel == nullptr) return;  // never awoken: its screen failed to build
    Hide();
    // A drill that is over leaves the table with this deal.
    if (drill_ && drill_->Done()) drill_.reset();
    drillBar->SetActive(drill_ != nullptr);
    dealt_ = dealt;
    bet_ = bet;
    drillHand_ = drillHand;
    warned_ = false;
    drawingAnyway_ = false;
    // Cleared before the return below, even with the coach off. OnDrawOffered leaves filled values
    // alone and OnPaid shows the verdict it finds, so leftovers would judge this deal by the last
    // one.
    values_.reset();
    verdict_.reset();
    // A drill hand is coached even when the coach is switched off in the options.
    if (!drillHand && !CoachOptions::Load().On()) return;
    // Values at once when the tables are in; otherwise when DRAW is offered.
    if (EnsureTables().Ready()) OnDrawOffered();
    if (drillHand) ShowDrillLine();
}

// Fills values_ at most once for a deal, so the other steps can call it again at no cost.
void UICoach::OnDrawOffered() {
    if (values_ || !tables_) return;
    if (!drillHand_ && !CoachOptions::Load().On()) return;
    // This may wait for a build still running. After a failed build the advisor is null, values_
    // stays empty and the hand gets neither warning nor verdict.
    if (const HoldAdvisor* advisor = tables_->AdvisorFor(bet_)) {
        values_ = CoachHoldValues::Of(*advisor, dealt_);
    }
}

// Reads the hold from the cards on the table, as no hold flags are passed in before the draw.
// Holding the first and third cards gives 5.
int UICoach::TableHoldMask() const {
    int mask = 0;
    for (int i = 0; i < 5; ++i)
        if (gameCore->CardView(i).IsHolded()) mask |= 1 << i;
    return mask;
}

// True means that the draw is put off and the warning is up. Drill hands are not warned about, and
// neither is a draw the player has already chosen to go on with.
bool UICoach::HoldsTheDraw() {
    if (drawingAnyway_ || drillHand_) return false;
    const CoachOptions options = CoachOptions::Load();
    if (!options.Warns()) return false;
    OnDrawOffered();
    if (!values_) return false;
    const int mask = TableHoldMask();
    if (!CoachWarns(*values_, mask, options.ThresholdCredits())) return false;
    // Stays set until the next deal, so a player who changes the hold after the warning still gets
    // a verdict marked as warned.
    warned_ = true;
    const CoachVerdict v = values_->Verdict(mask);
    warning->Show(
        CoachCostText(v.Cost()), CoachHoldWords(dealt_, mask, v.bestMask, true),
        [this] {
            // The draw goes on with the hold the player kept.
            if (!gameCore->Round().hasDealed) return;
            // Set before Draw(), so that HoldsTheDraw answers false if it is asked about this draw
            // again; the next OnDeal clears it.
            drawingAnyway_ = true;
            gameCore->Draw();
        },
        [] {});
    return true;
}

void UICoach::OnDraw(const std::array<int, 5>& held) {
    warning->Hide();
    // The tables may still have been building at the deal, so this is the last chance to value the
    // hand before it is judged.
    OnDrawOffered();
    if (!values_) return;
    CoachVerdict v = values_->Verdict(HoldMaskOf(held));
    v.warned = warned_;
    v.drill = drillHand_;
    verdict_ = v;
    // During a drill the result goes to the drill's own record, right or wrong, and a repeated
    // mistake does not move up in mistakes_.
    if (drillHand_ && drill_) {
        drill_->Record(!v.Mistake());
    } else if (v.Mistake()) {
        RememberMistake(dealt_);
    }
    gameCore->coachVerdicts.Publish(v);
}

void UICoach::RememberMistake(const std::array<Card, 5>& dealt) {
    // An earlier copy is removed first, so each deal is listed once. New ones go in front, and the
    // resize then drops the oldest.
    std::erase_if(mistakes_, [&](const auto& d) { return SameDeal(d, dealt); });
    mistakes_.insert(mistakes_.begin(), dealt);
    if (mistakes_.size() > kMistakesKept) mistakes_.resize(kMistakesKept);
}

void UICoach::OnPaid() {
    if (!verdict_) return;
    // The option is read again here: a coach switched off between the draw and the payout shows no
    // panel.
    if (!drillHand_ && !CoachOptions::Load().On()) return;
    ShowPanel();
}

// Needs verdict_ to be set, which OnPaid has checked.
void UICoach::ShowPanel() {
    const CoachVerdict& v = *verdict_;
    wordsText->SetText(CoachHoldWords(dealt_, v.heldMask, v.bestMask));
    valuesText->SetText("YOUR HOLD " + CoachCreditsText(v.heldEV) + " \u00b7 BEST " +
                        CoachCreditsText(v.bestEV));
    if (v.Mistake()) {
        costText->SetText(CoachCostText(v.Cost()));
    } else {
        // Without a mistake the masks can still differ, when two holds have exactly the same
        // value; the words tell the two cases apart.
        costText->SetText(v.heldMask == v.bestMask ? "THE BEST HOLD" : "AS GOOD AS THE BEST");
    }
    panel->SetActive(true);
    if (drillHand_) ShowDrillLine();
}

void UICoach::ShowDrillLine() {
    if (!drill_) return;
    const std::string count =
        std::to_string(drill_->Learned()) + " OF " + std::to_string(drill_->Hands());
    drillText->SetText(drill_->Done() ? drill_->Title() + ": DONE, " + count + " LEARNED"
                                      : drill_->Title() + ": " + count + " LEARNED");
    drillBar->SetActive(true);
}

void UICoach::Hide() {
    if (panel == nullptr) return;
    panel->SetActive(false);
    why->SetActive(false);
    warning->Hide();
}

void UICoach::WhyPressed() {
    if (!values_) return;
    PlayClick();
    const std::vector<CoachWhyRow> rows = CoachWhyRows(dealt_, *values_, kWhyLines);
    // Lines beyond the last row are blanked, so that nothing from an earlier deal stays on the
    // view.
    for (std::size_t i = 0; i < whyLines.size(); ++i) {
        whyLines[i].SetText(i < rows.size() ? rows[i].Line() : "");
        whyValues[i].SetText(i < rows.size() ? rows[i].Value() : "");
    }
    why->SetActive(true);
}

void UICoach::WhyClosePressed() {
    PlayClick();
    why->SetActive(false);
}

void UICoach::StartDrill(std::string title, std::vector<std::array<Card, 5>> deals) {
    Hide();
    if (gameCore->Round().hasDealed) return;  // a hand is being played; its cards stay
    // With nothing to practise, a drill in progress ends too, and the bar says so under the new
    // title.
    if (deals.empty()) {
        drill_.reset();
        drillText->SetText(title + ": NONE YET");
        drillBar->SetActive(true);
        return;
    }
    drill_ = std::make_unique<CoachDrill>(std::move(title), std::move(deals));
    ShowDrillLine();
}

void UICoach::PractiseMyMistakesPressed() {
    const std::string variant(GameRound::EnsurePaytable().ClassName());
    std::vector<std::array<Card, 5>> deals;
    if (mistakeSource) deals = mistakeSource(variant, kDrillHands);
    // The deals remembered here are the fallback, used when mistakeSource is not set or has none
    // for this variant. They are newest first, so the latest mistakes are taken.
    if (deals.empty()) {
        deals.assign(mistakes_.begin(),
                     mistakes_.begin() + static_cast<std::ptrdiff_t>(
                                             std::min<std::size_t>(mistakes_.size(), kDrillHands)));
    }
    // The source may return more deals than it was asked for.
    if (deals.size() > static_cast<std::size_t>(kDrillHands)) deals.resize(kDrillHands);
    StartDrill("PRACTISE MY MISTAKES", std::move(deals));
}

void UICoach::PractiseHardHandsPressed() {
    // This waits for a build still running, and the first call for a bet goes through all classes
    // of deals. The list belongs to tables_, so the chosen deals are copied out of it.
    const std::vector<std::array<Card, 5>>& hard =
        EnsureTables().HardDeals(gameCore->Round().betNumber);
    // Five different deals at random (all of them when there are fewer).
    std::vector<std::array<Card, 5>> deals;
    std::vector<std::size_t> picked;
    // An index already picked is drawn again. The smaller of the two sizes ends the loop: with 3
    // hard deals it stops at 3, where a fixed goal of kDrillHands could run for ever. For an empty
    // list the body never runs, so no random index is asked for.
    while (deals.size() < std::min<std::size_t>(kDrillHands, hard.size())) {
        const auto k = static_cast<std::size_t>(Random::Range(0, static_cast<int>(hard.size())));
        if (std::find(picked.begin(), picked.end(), k) != picked.end()) continue;
        picked.push_back(k);
        deals.push_back(hard[k]);
    }
    // An empty list can also mean that no deal is close enough; only a failed build has an error
    // text to log.
    if (hard.empty() && !tables_->Error().empty())
        Log::Warning("PRACTISE HARD HANDS: " + tables_->Error());
    StartDrill("PRACTISE HARD HANDS", std::move(deals));
}

}  // namespace vp

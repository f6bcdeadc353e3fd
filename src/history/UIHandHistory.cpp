/*
 * Shows the latest hands in pages and replays one as text. Open loads the list once into hands_,
 * ShowPage fills the rows from it, and Replay finds the pressed row again through page_, so the
 * list and the page must stay as they were shown. Both texts get their cards from Words, which
 * needs the variant's paytable to read the stored hand.
 */
#include "history/UIHandHistory.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cards/CardText.h"
#include "engine/Element.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "trainer/TrainerJudgement.h"
#include "variants/VariantCatalogue.h"

namespace vp {

VP_REGISTER_COMPONENT(UIHandHistory);

namespace {

// How many hands the popup pages through.
constexpr std::int64_t kShown = 200;

std::string Credits(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

}  // namespace

void UIHandHistory::Awake() {
    RegisterHandler("Open", [this] { Open(); });
    RegisterHandler("Close", [this] { Close(); });
    RegisterHandler("Older", [this] { ShowPage(page_ + 1); });
    RegisterHandler("Newer", [this] { ShowPage(page_ - 1); });
    RegisterToggleHandler("MistakesOnly", [this](bool on) {
        mistakesOnly_ = on;
        // While open the list is loaded again from the first page; while closed the choice just
        // waits for the next Open.
        if (IsOpen()) Open();
    });
    RegisterHandlerWithArgument("RowPressed", [this](const nlohmann::json& row) {
        if (row.is_number_integer()) Replay(row.get<int>());
    });
}

bool UIHandHistory::IsOpen() const {
    return element().ActiveSelf();
}

void UIHandHistory::Open() {
    BindReferences();  // opened while hidden, before it has started
    hands_ = HandHistory::Recent(Preferences::Store(), kShown, mistakesOnly_);
    element().SetActive(true);
    element().SetAsLastSibling();
    ShowPage(0);
    replay_->SetText(hands_.empty() ? (mistakesOnly_ ? "NO MISTAKES RECORDED" : "NO HANDS YET")
                                    : "TAP A HAND TO REPLAY IT");
}

void UIHandHistory::Close() {
    element().SetActive(false);
}

void UIHandHistory::ShowPage(int page) {
    BindReferences();
    // Rounds up: with 8 rows to a page, 17 hands would take (17 + 7) / 8 = 3 pages. An empty list
    // still counts as one page, which keeps the clamp below valid.
    const int pages = std::max(1, static_cast<int>((hands_.size() + kRows - 1) / kRows));
    // Older and Newer pass page_ plus or minus 1 unchecked; at either end the clamp keeps the page
    // where it is.
    page_ = std::clamp(page, 0, pages - 1);
    for (int i = 0; i < kRows; ++i) {
        Element& row = rows_[static_cast<std::size_t>(i)];
        const std::size_t at = static_cast<std::size_t>(page_ * kRows + i);
        row.SetActive(at < hands_.size());
        if (at >= hands_.size()) continue;
        if (Element* text = row.Find("Text")) text->SetText(ListLine(hands_[at]));
    }
    pageText_->SetText("PAGE " + std::to_string(page_ + 1) + " OF " + std::to_string(pages));
}

void UIHandHistory::Replay(int row) {
    BindReferences();
    const std::size_t at = static_cast<std::size_t>(page_ * kRows + row);
    // Checked before hands_ is indexed, as the last page may have fewer hands than rows.
    if (row < 0 || row >= kRows || at >= hands_.size()) return;
    replay_->SetText(ReplayText(hands_[at]));
}

// Each variant's paytable is created on first use and kept, since every line of the list asks for
// it.
const Paytable* UIHandHistory::PaytableOf(const std::string& variant) {
    auto it = paytables_.find(variant);
    if (it == paytables_.end())
        it = paytables_.emplace(variant, VariantCatalogue::Create(variant)).first;
    return it->second.get();
}

std::string UIHandHistory::Words(const HandRecord& hand, const std::string& cards,
                                 const std::string& held) {
    const Paytable* paytable = PaytableOf(hand.variant);
    std::array<Card, 5> parsed{};
    std::string error;
    // A hand that cannot be read against the variant's deck is shown as the text that was stored.
    if (paytable == nullptr || !ParseHandLine(cards, *paytable->deck, parsed, error)) return cards;
    HoldPattern pattern{};
    // "11100" holds the first three cards; positions missing from a shorter string count as not
    // held.
    for (std::size_t i = 0; i < 5 && i < held.size(); ++i) pattern[i] = held[i] == '1' ? 1 : 0;
    // "BEST: HOLD Q♥ Q♣" without its first word: "HOLD Q♥ Q♣", "DRAW FIVE".
    std::string text = BestHoldText(TrainerHoldCards(parsed, pattern));
    const std::string prefix = "BEST: ";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

std::string UIHandHistory::ListLine(const HandRecord& h) {
    // Holding all five cards makes Words write out the whole hand, and the leading "HOLD " is then
    // cut off.
    std::string cards = Words(h, h.dealt, "11111");
    if (cards.rfind("HOLD ", 0) == 0) cards = cards.substr(5);
    std::string line = "#";
    line += std::to_string(h.id);
    line += "  ";
    line += cards;
    line += "  ";
    line += h.paid > 0 ? h.combinationName + " +" + std::to_string(h.paid) : "NO WIN";
    // The cost is added only for a mistake, so an unvalued hand looks the same here as a right
    // one; ReplayText tells them apart.
    if (h.mistake) line += "  <color=#ff6060>\u2716 \u2212" + Credits(h.Cost()) + "</color>";
    return line;
}

std::string UIHandHistory::ReplayText(const HandRecord& h) {
    std::string dealt = Words(h, h.dealt, "11111");
    if (dealt.rfind("HOLD ", 0) == 0) dealt = dealt.substr(5);
    std::string out = "HAND #" + std::to_string(h.id) + " \u00b7 " + h.mode + " \u00b7 BET " +
                      std::to_string(h.bet) + "\nDEALT " + dealt +
                      "\nYOU: " + Words(h, h.dealt, h.held);
    // The line break after the player's hold comes from either branch, since only a valued hand
    // has its value put behind the hold first.
    if (h.valued) {
        out += " (" + Credits(h.heldEV) + ")\nBEST: " + Words(h, h.dealt, h.best) + " (" +
               Credits(h.bestEV) + ")\n";
        out += h.mistake ? "<color=#ff6060>MISTAKE: \u2212" + Credits(h.Cost()) + " CREDITS</color>"
                         : std::string("<color=#60ff60>RIGHT</color>");
    } else {
        out += "\nBEST: NOT KNOWN";
    }
    std::string final = Words(h, h.final, "11111");
    if (final.rfind("HOLD ", 0) == 0) final = final.substr(5);
    out += "\nFINAL " + final + "\n" +
           (h.paid > 0 ? h.combinationName + ", PAID " + std::to_string(h.paid) + " COINS"
                       : std::string("NO WIN"));
    // The figure is what the last pick left, not the gain: a payout of 20 doubled once reads "1
    // DOUBLE-UP: 40 COINS".
    if (h.doubleUps > 0)
        out += " \u00b7 " + std::to_string(h.doubleUps) + " DOUBLE-UP" +
               (h.doubleUps > 1 ? "S" : "") + ": " + std::to_string(h.doubleUpResult) + " COINS";
    return out;
}

void UIHandHistory::LateUpdate() {
    const bool back = Input::GetBackKey();
    // Acts only when the key goes down, not while it stays down. The state is stored with the
    // popup closed too, so a key already seen held before it opens does not close it at once.
    if (back && !backHeld_ && IsOpen()) Close();
    backHeld_ = back;
}

}  // namespace vp

/*
 * Fills and shows a statistics popup that sets the current session beside the lifetime of the
 * variant in play. Open does the work in one pass: it reads the stored hands, reduces each set to
 * a HandStatistics, has Lines turn the two into text rows, and writes three column texts, the
 * winning rows, the chart and its caption. The figures are taken when Open runs, and LateUpdate
 * only watches the back key, so hands played while the popup stays up appear after the next Open.
 */
#include "history/UIHandStats.h"

#include <cstdio>

#include "engine/Element.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "game/GameCore.h"
#include "history/HandHistory.h"

namespace vp {

VP_REGISTER_COMPONENT(UIHandStats);

namespace {

std::string Percent(double fraction, int decimals = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f %%", decimals, fraction * 100);
    return buf;
}

std::string Number(double value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// Builds each row by running one formatter on both sets of figures, so the session and lifetime
// columns can't drift apart in format or order. Open relies on that order when it splits the rows
// into columns.
std::vector<UIHandStats::Line> UIHandStats::Lines(const HandStatistics& s,
                                                  const HandStatistics& l) {
    const auto both = [&](const char* label, auto&& text) { return Line{label, text(s), text(l)}; };
    // Wraps a formatter so that a set with no hands shows "-" instead of a ratio. The returned
    // lambda holds its own copy of text and so doesn't depend on this parameter.
    const auto valuedOnly = [](auto&& text) {
        return
            [text](const HandStatistics& x) { return x.hands == 0 ? std::string("-") : text(x); };
    };
    return {
        both("HANDS", [](const HandStatistics& x) { return std::to_string(x.hands); }),
        both("COINS BET", [](const HandStatistics& x) { return std::to_string(x.staked); }),
        both("COINS WON", [](const HandStatistics& x) { return std::to_string(x.paid); }),
        both("RETURN", valuedOnly([](const HandStatistics& x) { return Percent(x.actualReturn); })),
        both("OPTIMAL RETURN", valuedOnly([](const HandStatistics& x) {
                 // A second reason for "-": there are hands, but the optimal return isn't known
                 // for them.
                 return x.optimalKnown ? Percent(x.optimalReturn) : std::string("-");
             })),
        both("HIT FREQUENCY",
             valuedOnly([](const HandStatistics& x) { return Percent(x.hitFrequency, 1); })),
        both("MISTAKES", valuedOnly([](const HandStatistics& x) {
                 return std::to_string(x.mistakes) + " (" + Percent(x.mistakeRate, 1) + ")";
             })),
        both("MISTAKE COST",
             valuedOnly([](const HandStatistics& x) { return Number(x.costCredits, 2) + " CR"; })),
        both("COST OF THE BET",
             valuedOnly([](const HandStatistics& x) { return Percent(x.costShare); })),
        both("PLAYING RETURN", valuedOnly([](const HandStatistics& x) {
                 return x.optimalKnown ? Percent(x.playingReturn) : std::string("-");
             })),
        both("GRADE", [](const HandStatistics& x) { return x.grade; }),
    };
}

void UIHandStats::Awake() {
    RegisterHandler("Open", [this] { Open(); });
    RegisterHandler("Close", [this] { Close(); });
}

bool UIHandStats::IsOpen() const {
    return element().ActiveSelf();
}

void UIHandStats::Open() {
    BindReferences();  // opened while hidden, before it has started
    GameCore* table = table_.get();
    PreferenceStore& store = Preferences::Store();
    std::vector<HandRecord> session;
    std::vector<HandRecord> lifetime;
    // Fallbacks for a panel without a table or without a history: the session stays empty and the
    // present coins serve as its start.
    std::int64_t start = GameRound::coins;
    std::string variant(GameRound::EnsurePaytable().ClassName());
    if (table != nullptr && table->History() != nullptr) {
        session = HandHistory::OfSession(store, table->History()->Session());
        start = table->History()->SessionStart();
    }
    lifetime = HandHistory::OfVariant(store, variant);
    const HandStatistics s = HandStatistics::Of(session, returns_, start);
    const HandStatistics l = HandStatistics::Of(lifetime, returns_);
    // One list per column, filled in step, so line n of each text belongs to the same figure.
    std::vector<std::string> labels, sv, lv;
    for (const Line& line : Lines(s, l)) {
        labels.push_back(line.label);
        sv.push_back(line.session);
        lv.push_back(line.lifetime);
    }
    labels_->SetText(Joined(labels));
    sessionTexts_->SetText(Joined(sv));
    lifetimeTexts_->SetText(Joined(lv));
    std::string rows;
    for (const auto& [name, count] : s.rows) {
        if (!rows.empty()) rows += " \u00b7 ";
        rows += name + " " + std::to_string(count);
    }
    rowsText_->SetText(rows.empty() ? "NO WINNING HANDS THIS SESSION" : rows);
    std::vector<double> points;
    points.reserve(s.bankroll.size());
    for (const std::int64_t c : s.bankroll) points.push_back(static_cast<double>(c));
    chart_->SetChartPoints(std::move(points));
    // Last point minus first: a chart running from 500 to 460 gives -40. An empty chart has no
    // ends to read and counts as 0.
    const std::int64_t net = s.bankroll.empty() ? 0 : s.bankroll.back() - s.bankroll.front();
    // A negative number brings its own sign, so the plus is added for the rest; an unchanged
    // bankroll reads "+0".
    chartCaption_->SetText("BANKROLL THIS SESSION: " + std::string(net >= 0 ? "+" : "") +
                           std::to_string(net) + " COINS");
    element().SetActive(true);
    element().SetAsLastSibling();
}

void UIHandStats::Close() {
    element().SetActive(false);
}

void UIHandStats::LateUpdate() {
    const bool back = Input::GetBackKey();
    // Reacts to the key going down, not to it being down, so one long press closes once.
    if (back && !backHeld_ && IsOpen()) Close();
    backHeld_ = back;
}

}  // namespace vp

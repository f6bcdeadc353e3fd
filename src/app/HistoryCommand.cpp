// vpoker history / vpoker stats: the hands a data directory's store keeps, and the figures over
// them, as the statistics screen shows them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "engine/DataDirectory.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "history/HandHistory.h"
#include "history/HandStatistics.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

// Serves both subcommands: history reads last and mistakes, stats reads variant, and both use the
// data directory and the JSON flag.
struct HistoryOptions {
    CommonOptions common;
    bool json = false;
    std::int64_t last = 20;
    bool mistakes = false;
    std::string variant;
};

// Compact, on one line. Stored text that is not valid UTF-8 gets replacement characters; with the
// default handler dump would throw and the command would print nothing.
std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The store of the data directory, which must be there; null (said, status set) otherwise.
PreferenceStore* OpenStore(const HistoryOptions& o, const char* command) {
    // A directory that was named must exist already. This is tested before the options are
    // applied, so a mistyped path is refused with status 2 before any store is opened. Without a
    // name the default directory applies and this test is skipped.
    if (!o.common.dataDir.empty()) {
        std::error_code ec;
        // The error_code form reports a missing path through the returned status and does not
        // throw.
        const auto st = std::filesystem::status(o.common.dataDir, ec);
        if (!std::filesystem::is_directory(st)) {
            std::fprintf(stderr, "vpoker %s: \"%s\" %s\n", command,
                         PrintableText(o.common.dataDir).c_str(),
                         std::filesystem::exists(st) ? "is not a directory"
                                                     : "does not exist as a data directory");
            CommandRegistry::SetExitStatus(2);
            return nullptr;
        }
    }
    ApplyCommonOptions(o.common);
    PreferenceStore& store = Preferences::Store();
    // Status 1 marks a store that is there but cannot be read, as against 2 for a wrong argument.
    // Without this test such a store could pass for one with no hands.
    if (store.Unread()) {
        std::fprintf(stderr, "vpoker %s: the store in \"%s\" cannot be read (%s)\n", command,
                     PrintableText(DataDirectory::Get().string()).c_str(),
                     store.SaveProblem().c_str());
        CommandRegistry::SetExitStatus(1);
        return nullptr;
    }
    return &store;
}

// Splits at white space, so "3c Jd 7h" becomes ["3c","Jd","7h"]. Empty text gives an empty array,
// not null.
nlohmann::json Cards(const std::string& text) {
    nlohmann::json out = nlohmann::json::array();
    std::istringstream in(text);
    for (std::string card; in >> card;) out.push_back(card);
    return out;
}

// Seconds since 1970 as UTC text, whatever the local time zone: 0 gives 1970-01-01T00:00:00Z. That
// form takes 20 characters and the closing null, which the buffer holds.
std::string TimeText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

nlohmann::json HandJson(const HandRecord& h) {
    nlohmann::json j = {{"id", h.id},
                        {"time", TimeText(h.time)},
                        {"session", h.session},
                        {"variant", h.mode},
                        {"bet", h.bet},
                        {"coinValue", h.coinsPerBet},
                        {"staked", h.staked},
                        {"dealt", Cards(h.dealt)},
                        {"held", h.held},
                        {"final", Cards(h.final)},
                        {"combination", h.combinationName},
                        {"paid", h.paid},
                        {"doubleUps", h.doubleUps},
                        {"doubleUpResult", h.doubleUpResult},
                        {"bankroll", h.bankroll}};
    // An unvalued hand keeps the same keys, with null for the best hold and both expected values.
    // Its mistake is still false and its cost 0, so a reader must look at the nulls to tell it
    // from a hand that was valued and held well.
    if (h.valued) {
        j["best"] = h.best;
        j["heldEV"] = h.heldEV;
        j["bestEV"] = h.bestEV;
        j["mistake"] = h.mistake;
        j["cost"] = h.Cost();
    } else {
        j["best"] = nullptr;
        j["heldEV"] = nullptr;
        j["bestEV"] = nullptr;
        j["mistake"] = false;
        j["cost"] = 0;
    }
    return j;
}

void ShowHistory(const HistoryOptions& o) {
    PreferenceStore* store = OpenStore(o, "history");
    if (store == nullptr) return;
    std::vector<HandRecord> hands = HandHistory::Recent(*store, o.last, o.mistakes);
    // Comes before the test for no hands, so a JSON reader gets an empty array and not the
    // sentence.
    if (o.json) {
        nlohmann::json all = nlohmann::json::array();
        // Oldest first, as they were played.
        for (auto it = hands.rbegin(); it != hands.rend(); ++it) all.push_back(HandJson(*it));
        std::printf("%s\n", Dump(all).c_str());
        return;
    }
    if (hands.empty()) {
        std::printf("No hands recorded.\n");
        return;
    }
    // Walks backwards as the JSON branch does, so the newest hand ends up last, next to the
    // prompt.
    for (auto it = hands.rbegin(); it != hands.rend(); ++it) {
        const HandRecord& h = *it;
        // An unvalued hand shows "?" as its best hold, and a hand without a combination reads
        // "nothing, paid 0" when it paid nothing. The casts match %lld on platforms where a 64-bit
        // integer is a plain long.
        std::printf("#%lld %s  %s bet %d  %s  held %s  best %s%s  -> %s  %s paid %lld\n",
                    static_cast<long long>(h.id), TimeText(h.time).c_str(), h.mode.c_str(), h.bet,
                    h.dealt.c_str(), h.held.c_str(), h.valued ? h.best.c_str() : "?",
                    h.mistake ? "  MISTAKE" : "", h.final.c_str(),
                    h.combinationName.empty() ? "nothing," : (h.combinationName + ",").c_str(),
                    static_cast<long long>(h.paid));
    }
}

nlohmann::json StatsJson(const HandStatistics& s, bool withChart) {
    // A JSON object sorts its keys by name, so the order of s.rows is lost here, while PrintStats
    // keeps it.
    nlohmann::json rows = nlohmann::json::object();
    for (const auto& [name, count] : s.rows) rows[name] = count;
    // The two returns that depend on the optimal figure are null when it is not known, so that no
    // reader takes a placeholder number for a result.
    nlohmann::json j = {{"hands", s.hands},
                        {"staked", s.staked},
                        {"paid", s.paid},
                        {"wins", s.wins},
                        {"actualReturn", s.actualReturn},
                        {"optimalReturn", s.optimalKnown ? nlohmann::json(s.optimalReturn)
                                                         : nlohmann::json(nullptr)},
                        {"hitFrequency", s.hitFrequency},
                        {"rows", rows},
                        {"valued", s.valued},
                        {"mistakes", s.mistakes},
                        {"mistakeRate", s.mistakeRate},
                        {"costCredits", s.costCredits},
                        {"costCoins", s.costCoins},
                        {"costShare", s.costShare},
                        {"playingReturn", s.optimalKnown ? nlohmann::json(s.playingReturn)
                                                         : nlohmann::json(nullptr)},
                        {"grade", s.grade},
                        {"doubleUps", s.doubleUps},
                        {"doubleUpNet", s.doubleUpNet}};
    // Asked for by the session's block alone; lifetime and per-variant blocks go without the key.
    if (withChart) j["bankroll"] = s.bankroll;
    return j;
}

void PrintStats(const char* title, const HandStatistics& s) {
    // The line is put together by several calls: the bracket opened here is closed by the third
    // one, with the optimal return slipped in between when known. Rates are kept as fractions, so
    // 0.954 prints as 95.40 %.
    std::printf("%s: %lld hands, %lld coins bet, %lld paid (return %.2f %%", title,
                static_cast<long long>(s.hands), static_cast<long long>(s.staked),
                static_cast<long long>(s.paid), s.actualReturn * 100);
    if (s.optimalKnown) std::printf(", optimal %.2f %%", s.optimalReturn * 100);
    std::printf(
        ")\n  hit frequency %.2f %%, mistakes %lld (%.2f %%), cost %.2f credits "
        "(%.3f %% of the bet)",
        s.hitFrequency * 100, static_cast<long long>(s.mistakes), s.mistakeRate * 100,
        s.costCredits, s.costShare * 100);
    if (s.optimalKnown) std::printf(", playing return %.2f %%", s.playingReturn * 100);
    std::printf(", grade %s\n", s.grade.c_str());
    for (const auto& [name, count] : s.rows)
        std::printf("  %-28s %lld\n", name.c_str(), static_cast<long long>(count));
}

// Works out the same figures over three selections of hands: the last session, all hands kept, and
// each variant by itself. The variant option narrows the list first, so it applies to all three.
void ShowStats(const HistoryOptions& o) {
    std::string variant;
    if (!o.variant.empty()) {
        // Looked up before the store is opened, so an unknown name is refused without touching the
        // data directory.
        const VariantDefinition* def = VariantCatalogue::Find(o.variant);
        if (def == nullptr) {
            std::fprintf(stderr, "vpoker stats: no variant \"%s\" (vpoker variants lists them)\n",
                         PrintableText(o.variant).c_str());
            CommandRegistry::SetExitStatus(2);
            return;
        }
        // The option takes a mode name or a class name, but records are compared by class name, so
        // either form is turned into that one here.
        variant = VariantCatalogue::Create(o.variant)->ClassName();
    }
    PreferenceStore* store = OpenStore(o, "stats");
    if (store == nullptr) return;
    std::vector<HandRecord> all = HandHistory::All(*store);
    if (!variant.empty())
        std::erase_if(all, [&](const HandRecord& h) { return h.variant != variant; });
    // Taken from the store and not from the narrowed list. If the last session had no hand of the
    // chosen variant, the session figures cover no hands; they do not fall back to an earlier
    // session.
    const std::int64_t lastSession = HandHistory::LastSession(*store);
    std::vector<HandRecord> session;
    for (const HandRecord& h : all)
        if (h.session == lastSession) session.push_back(h);
    OptimalReturns returns;
    const HandStatistics sessionStats = HandStatistics::Of(session, returns);
    const HandStatistics lifetime = HandStatistics::Of(all, returns);
    // Lifetime per variant, in the order the variants were first played.
    std::vector<std::pair<std::string, std::vector<HandRecord>>> byVariant;
    // Hands of JACKS, DEUCES, JACKS make two groups, JACKS with two hands and then DEUCES with
    // one. A vector searched in order keeps that sequence, which a sorted map would lose.
    for (const HandRecord& h : all) {
        auto it = std::find_if(byVariant.begin(), byVariant.end(),
                               [&](const auto& v) { return v.first == h.variant; });
        if (it == byVariant.end()) {
            byVariant.push_back({h.variant, {}});
            // Adding to the vector invalidates the iterator, so it is taken again from the new
            // last element.
            it = std::prev(byVariant.end());
        }
        it->second.push_back(h);
    }
    if (o.json) {
        nlohmann::json variants = nlohmann::json::array();
        for (const auto& [name, hands] : byVariant) {
            nlohmann::json j = StatsJson(HandStatistics::Of(hands, returns), false);
            // Groups are keyed by class name but shown under the mode name of their first hand. A
            // group is created together with a hand, so front() exists.
            j["variant"] = hands.front().mode;
            variants.push_back(j);
        }
        const nlohmann::json out = {{"session", StatsJson(sessionStats, true)},
                                    {"lifetime", StatsJson(lifetime, false)},
                                    {"variants", variants}};
        std::printf("%s\n", Dump(out).c_str());
        return;
    }
    PrintStats("Session", sessionStats);
    PrintStats("Lifetime", lifetime);
    for (const auto& [name, hands] : byVariant)
        PrintStats(hands.front().mode.c_str(), HandStatistics::Of(hands, returns));
}

// The options write straight into o, so the caller must keep it alive until parsing is over; Setup
// does so through the pointer held by each callback.
void AddDataDir(CLI::App& cmd, HistoryOptions& o) {
    cmd.add_option("--data-dir", o.common.dataDir,
                   "Data directory whose store is read (default: $XDG_DATA_HOME/vpoker)")
        ->type_name("DIR");
    cmd.add_flag("--json", o.json, "Print JSON");
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<HistoryOptions>();
    auto* history = app.add_subcommand("history", "The hands last played, newest last");
    AddDataDir(*history, *o);
    // Zero, negative counts and counts above the history's limit are refused while parsing, so
    // ShowHistory does not test for them.
    history->add_option("--last", o->last, "How many hands (20 unless given)")
        ->check(CLI::Range(std::int64_t{1}, HandHistory::kDefaultLimit));
    history->add_flag("--mistakes", o->mistakes, "Only the hands held worse than the best");
    history->callback([o] { ShowHistory(*o); });

    // A second object, so that options given to one subcommand cannot show up in the other.
    auto s = std::make_shared<HistoryOptions>();
    auto* stats =
        app.add_subcommand("stats", "Statistics of the last session and of all hands kept");
    AddDataDir(*stats, *s);
    stats->add_option("--variant", s->variant, "Only this variant (mode or class name)");
    stats->callback([s] { ShowStats(*s); });
}

}  // namespace

// One registration adds both subcommands, so history and stats stand next to each other in the
// help.
VP_REGISTER_COMMAND(82, Setup);

}  // namespace vp

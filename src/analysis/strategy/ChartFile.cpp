/*
 * Turns charts into JSON and back, and obtains the chart of a paytable from a cache on disk or by
 * working it out. A key hashed from the paytable, bet and line limit names the cache file and is
 * also stored inside it. A cached chart is used only if it reads as JSON, matches the request and
 * its line texts parse against the paytable's vocabulary. Otherwise the chart is derived,
 * evaluated, described as text and figures, and written back for the next call. Failing to read or
 * write the cache costs time but does not fail the request.
 */
#include "analysis/strategy/ChartFile.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "analysis/DeckModel.h"
#include "analysis/ExactHoldChooser.h"
#include "analysis/HoldMasks.h"
#include "analysis/strategy/ChartDerivation.h"
#include "base/PrintableText.h"
#include "base/SmallFile.h"
#include "cards/CardText.h"

namespace vp {

namespace {

using nlohmann::json;

// Bumped when the vocabulary or the search changes what a chart is, so old cache files go.
constexpr std::uint64_t kChartFormat = 1;
constexpr std::size_t kMaxChartFileBytes = 1 << 20;

json Figures(const ChartLineFigures& f) {
    return {{"frequency", f.frequency}, {"cost", f.cost}};
}

// A missing key counts as success and leaves out as it was; only a value that is present and not a
// number fails.
bool Number(const json& doc, const char* key, double& out) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_number()) return false;
    out = doc[key].get<double>();
    return true;
}

}  // namespace

// The evaluation must come from this same problem and these lines, since texts and figures are
// paired by index and each mistake's deal is looked up in the problem.
StrategyChart DescribeChart(const Paytable& paytable, const ChartProblem& problem,
                            const std::vector<ChartLine>& lines, const ChartEvaluation& ev,
                            int maxLines) {
    StrategyChart c;
    c.name = paytable.modeName;
    c.deck = std::string(DeckClassName(paytable.deck->Kind()));
    c.bet = problem.Bet();
    c.maxLines = maxLines;
    for (const ChartLine& line : lines) c.lines.push_back(LineText(line, problem.Vocabulary()));
    c.figures = ev.lines;
    c.fallback = ev.fallback;
    c.returnValue = ev.returnValue;
    c.optimal = ev.optimal;
    c.cost = ev.cost;
    const DeckModel deck = DeckModel::For(paytable.deck->Kind());
    for (const ChartMistake& m : ev.worst) {
        StrategyChart::Mistake w;
        std::array<Card, 5> cards{};
        for (std::size_t i = 0; i < 5; ++i) {
            // Cards are taken in the class's own order, because the hold masks below are over that
            // order.
            cards[i] = deck.card[static_cast<std::size_t>(problem.Cards(m.deal)[i])];
        }
        w.cards = HandToText(cards);
        w.line = m.line + 1;
        w.hold = HoldPatternText(m.hold);
        w.best = HoldPatternText(m.bestHold);
        w.lossCredits = m.lossCredits;
        w.deals = m.deals;
        c.worst.push_back(w);
    }
    c.paytableJson = PaytableToJson(paytable);
    return c;
}

// A key of 0 means the chart has none, and no "key" is written.
std::string ChartToJson(const StrategyChart& c, std::uint64_t key) {
    json lines = json::array();
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        json line = {{"text", c.lines[i]}};
        // A chart read from a file may have no figures; its lines are then written with their text
        // alone.
        if (i < c.figures.size()) line.update(Figures(c.figures[i]));
        lines.push_back(line);
    }
    json worst = json::array();
    for (const auto& w : c.worst) {
        worst.push_back({{"cards", w.cards},
                         {"line", w.line},
                         {"hold", w.hold},
                         {"best", w.best},
                         {"lossCredits", w.lossCredits},
                         {"deals", w.deals}});
    }
    json doc = {
        {"name", c.name},          {"deck", c.deck},       {"bet", c.bet},
        {"maxLines", c.maxLines},  {"lines", lines},       {"fallback", Figures(c.fallback)},
        {"return", c.returnValue}, {"optimal", c.optimal}, {"cost", c.cost},
        {"worst", worst},          {"seconds", c.seconds}};
    // Parsed first so that the paytable is nested as an object and not as a quoted string.
    if (!c.paytableJson.empty()) doc["paytable"] = json::parse(c.paytableJson);
    if (key != 0) {
        // Sixteen hex digits and the terminator. As text the key keeps all 64 bits even in readers
        // that hold JSON numbers as doubles.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
        doc["key"] = hex;
    }
    return doc.dump();
}

// Only "lines" is required. The chart and key are reset at the start, so after a failure the chart
// may hold what was read before the error.
bool ChartFromJson(std::string_view text, StrategyChart& c, std::uint64_t& key,
                   std::string& error) {
    c = StrategyChart{};
    key = 0;
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception&) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "expected a JSON object with \"lines\"";
        return false;
    }
    if (!doc.contains("lines") || !doc["lines"].is_array()) {
        error = "\"lines\" must be a list of the chart's lines";
        return false;
    }
    for (std::size_t i = 0; i < doc["lines"].size(); ++i) {
        const json& line = doc["lines"][i];
        // A line may be a bare string or an object with "text". An object without it is tested as
        // itself, is no string, and so gets the error below.
        const json* t = line.is_object() && line.contains("text") ? &line["text"] : &line;
        if (!t->is_string()) {
            error = "line " + std::to_string(i + 1) + " has no text";
            return false;
        }
        c.lines.push_back(t->get<std::string>());
        if (line.is_object() && line.contains("frequency") && line.contains("cost") &&
            line["frequency"].is_number() && line["cost"].is_number()) {
            c.figures.push_back({line["frequency"].get<double>(), line["cost"].get<double>()});
        }
    }
    // Figures are kept for all lines or for none: if 3 of 4 lines had them, those after the gap
    // would be paired with the wrong text.
    if (c.figures.size() != c.lines.size()) c.figures.clear();
    if (doc.contains("name") && doc["name"].is_string()) c.name = doc["name"].get<std::string>();
    if (doc.contains("deck") && doc["deck"].is_string()) c.deck = doc["deck"].get<std::string>();
    if (doc.contains("bet") && doc["bet"].is_number_integer()) c.bet = doc["bet"].get<int>();
    if (doc.contains("maxLines") && doc["maxLines"].is_number_integer()) {
        c.maxLines = doc["maxLines"].get<int>();
    }
    if (!Number(doc, "return", c.returnValue) || !Number(doc, "optimal", c.optimal) ||
        !Number(doc, "cost", c.cost) || !Number(doc, "seconds", c.seconds)) {
        error = "\"return\", \"optimal\", \"cost\" and \"seconds\" must be numbers";
        return false;
    }
    if (doc.contains("fallback") && doc["fallback"].is_object()) {
        // The results are ignored on purpose of leniency: a figure of the wrong type just keeps
        // its default.
        Number(doc["fallback"], "frequency", c.fallback.frequency);
        Number(doc["fallback"], "cost", c.fallback.cost);
    }
    if (doc.contains("worst") && doc["worst"].is_array()) {
        for (const json& w : doc["worst"]) {
            if (!w.is_object()) continue;
            StrategyChart::Mistake m;
            m.cards = w.value("cards", std::string());
            m.line = w.value("line", 0);
            m.hold = w.value("hold", std::string());
            m.best = w.value("best", std::string());
            m.lossCredits = w.value("lossCredits", 0.0);
            m.deals = w.value("deals", std::int64_t{0});
            c.worst.push_back(m);
        }
    }
    if (doc.contains("paytable") && doc["paytable"].is_object())
        c.paytableJson = doc["paytable"].dump();
    if (doc.contains("key") && doc["key"].is_string()) {
        // Text that does not start with a hex number gives 0, which ChartKey never returns, so
        // such a file cannot match in the cache.
        key = std::strtoull(doc["key"].get<std::string>().c_str(), nullptr, 16);
    }
    return true;
}

bool ReadChartFile(const std::string& path, StrategyChart& chart, std::string& error) {
    const SmallFile file = ReadSmallFile(path, kMaxChartFileBytes);
    if (!file.ok()) {
        error =
            "cannot read the chart " + PrintableText(path) + ": " + file.Why(kMaxChartFileBytes);
        return false;
    }
    // Read but not used: a chart opened by path need not belong to a particular paytable or bet.
    std::uint64_t key = 0;
    if (!ChartFromJson(file.text, chart, key, error)) {
        error = PrintableText(path) + ": " + error;
        return false;
    }
    return true;
}

// Stops at the first text that does not parse, counting lines from 1 in the error; lines then
// holds those before it.
bool ParseChartLines(const std::vector<std::string>& texts, const HoldVocabulary& vocabulary,
                     std::vector<ChartLine>& lines, std::string& error) {
    lines.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ChartLine line;
        std::string why;
        if (!ParseLine(texts[i], vocabulary, line, why)) {
            error = "line " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

std::string PaytableToJson(const Paytable& paytable) {
    json rows = json::array();
    for (const PaytableRow& row : paytable.rows) {
        json pays = json::array();
        // Pays are listed for bets 1 to 5 whatever bet the chart is for, so the text depends on
        // the paytable alone.
        for (int bet = 1; bet <= 5; ++bet) pays.push_back(row.PayForBet(bet));
        rows.push_back({{"combination", std::string(row.cc->ClassName())}, {"pays", pays}});
    }
    return json{{"name", paytable.modeName},
                {"deck", std::string(DeckClassName(paytable.deck->Kind()))},
                {"rows", rows}}
        .dump();
}

// Whatever changes the resulting chart has to go into this hash, or a cached chart would be
// returned for a different request.
std::uint64_t ChartKey(const Paytable& paytable, int bet, int maxLines) {
    std::uint64_t h = PaytableFingerprint(paytable);
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(bet), static_cast<std::uint64_t>(maxLines), kChartFormat}) {
        // Each value goes in as eight bytes, lowest first, so the key does not depend on the
        // machine's byte order. A limit of 40 feeds 40 and then seven zeros, which still multiply
        // the hash.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    // 0 is reserved for "no key" in the JSON, so a hash of 0 becomes 1.
    return h == 0 ? 1 : h;
}

std::filesystem::path ChartCacheFile(const std::filesystem::path& dataDir, std::uint64_t key) {
    char name[32];
    // Zero padding gives names of one length: key 255 becomes 00000000000000ff.json.
    std::snprintf(name, sizeof name, "%016llx.json", static_cast<unsigned long long>(key));
    return dataDir / "charts" / name;
}

ObtainedChart ObtainChart(const Paytable& paytable, int bet, int maxLines,
                          const std::filesystem::path& dataDir, int threads,
                          const std::function<void(const std::string&)>& note,
                          std::stop_token stop) {
    const std::uint64_t key = ChartKey(paytable, bet, maxLines);
    ObtainedChart out;
    const HoldVocabulary vocabulary(paytable);
    std::filesystem::path file;
    // With an empty dataDir the file path stays empty, which turns off both the reading here and
    // the writing at the end.
    if (!dataDir.empty()) {
        file = ChartCacheFile(dataDir, key);
        std::error_code ec;
        // The error code form does not throw; a path that cannot be examined counts as absent and
        // the chart is worked out.
        if (std::filesystem::exists(file, ec)) {
            // Filled by whichever check below fails first, then shown in the note. The branch with
            // an empty body needs nothing more, as ChartFromJson has already set it.
            std::string why;
            std::uint64_t fileKey = 0;
            StrategyChart chart;
            const SmallFile text = ReadSmallFile(file, kMaxChartFileBytes);
            if (!text.ok()) {
                why = text.Why(kMaxChartFileBytes);
            } else if (!ChartFromJson(text.text, chart, fileKey, why)) {
            } else if (fileKey != key || chart.bet != bet || chart.maxLines != maxLines ||
                       chart.figures.size() != chart.lines.size() || chart.lines.empty()) {
                // The file's name alone is not proof, since a file can be copied or renamed, so
                // the stored key, bet and limit are compared too. Figures must be there for each
                // line, as DescribeChart writes them.
                why = "it is not the chart of this paytable";
            } else if (ParseChartLines(chart.lines, vocabulary, out.lines, why)) {
                out.chart = std::move(chart);
                out.cached = true;
                return out;
            }
            if (note) {
                note("the cached chart " + PrintableText(file.string()) + " is damaged (" + why +
                     "); working it out again");
            }
        }
    }

    const auto start = std::chrono::steady_clock::now();
    // Two workers by default, enough for DeriveChart to run its two searches side by side.
    const int workers = threads <= 0 ? 2 : threads;
    ChartProblem problem(paytable, bet, workers, stop);
    // Tested before the problem is used, as the same stop was handed to its construction.
    if (stop.stop_requested()) {
        out.stopped = true;
        return out;
    }
    // The bases are collected before KeepBases narrows the problem to them, and both come before
    // DeriveChart, which would otherwise spend time on holds no chart plays.
    const std::vector<std::uint32_t> bases = problem.BasesEverBest();
    problem.KeepBases(
        [&](std::uint32_t b) { return std::find(bases.begin(), bases.end(), b) != bases.end(); });
    DerivationOptions options;
    options.maxLines = maxLines;
    options.threads = workers;
    options.stop = stop;
    out.lines = DeriveChart(problem, options);
    // Returning here keeps a stopped search from being evaluated or cached. A stop that arrives
    // just after the search ends discards its chart as well.
    if (stop.stop_requested()) {
        out.lines.clear();
        out.stopped = true;
        return out;
    }
    const ChartEvaluation ev = EvaluateChart(problem, out.lines);
    out.chart = DescribeChart(paytable, problem, out.lines, ev, maxLines);
    // Covers building the problem, the search and the evaluation. It is set before the file is
    // written, so a later cached read reports the original time.
    out.chart.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // Written beside the target and then renamed over it, so a write cut short leaves a
        // partial .tmp file and not a partial chart under the real name.
        const std::filesystem::path temp = file.string() + ".tmp";
        {
            std::ofstream f(temp, std::ios::binary | std::ios::trunc);
            f << ChartToJson(out.chart, key) << '\n';
            // Flushed before the test so that errors in writing buffered text are seen. A
            // directory that could not be created shows up here too, as the stream then fails to
            // open. The enclosing block closes the file before the rename, which Windows may
            // refuse while it is open.
            f.flush();
            if (!f) ec = std::make_error_code(std::errc::io_error);
        }
        if (!ec) std::filesystem::rename(temp, file, ec);
        if (ec) {
            // The cleanup reuses ec, so the first error is gone by now and the note gives no
            // cause. The chart itself is still returned.
            std::filesystem::remove(temp, ec);
            if (note) note("cannot keep the chart in " + PrintableText(file.string()));
        }
    }
    return out;
}

}  // namespace vp

#include "analysis/strategy/ChartDerivation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "analysis/strategy/ChartEvaluation.h"

namespace vp {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The search state: the lines in order, where each hold type stands in them, and the entry each
// deal class is played by. Costs are shares of the amount bet, in doubles (the final figures
// come from the exact evaluation).
class ChartSearch {
  public:
    ChartSearch(const ChartProblem& problem, std::vector<ChartLine> start)
        : p(problem), lines(std::move(start)) {
        const auto& entries = p.AllEntries();
        const long double unit = static_cast<long double>(p.TotalWeight()) *
                                 static_cast<long double>(p.Scale()) * p.Bet();
        loss.resize(entries.size());
        for (int d = 0; d < p.Deals(); ++d) {
            const long double w = static_cast<long double>(p.Weight(d));
            const std::uint32_t begin = p.EntryIndex(d);
            const std::uint32_t end = begin + static_cast<std::uint32_t>(p.Entries(d).size());
            for (std::uint32_t e = begin; e < end; ++e) {
                loss[e] = static_cast<double>(
                    w * static_cast<long double>(p.Best(d) - entries[e].value) / unit);
            }
        }
        // Each type's deals, and the types of each base.
        const std::size_t leaves = p.Leaves().size();
        std::vector<std::uint32_t> count(leaves + 1, 0);
        for (const auto& e : entries) ++count[e.leaf + 1];
        for (std::size_t i = 0; i < leaves; ++i) count[i + 1] += count[i];
        leafDealStart = count;
        leafDeals.resize(entries.size());
        for (int d = 0; d < p.Deals(); ++d) {
            for (const auto& e : p.Entries(d))
                leafDeals[count[e.leaf]++] = static_cast<std::uint32_t>(d);
        }
        for (std::uint32_t leaf = 0; leaf < leaves; ++leaf) {
            if (leafDealStart[leaf + 1] > leafDealStart[leaf]) {
                byBase[p.Leaves()[leaf].BaseKey()].push_back(leaf);
            }
        }
        first.resize(leaves);
        second.resize(leaves);
        leafMark.assign(leaves, 0);
        leafPref.assign(leaves, 0);
        leafValue.assign(leaves, 0);
        stamp.assign(static_cast<std::size_t>(p.Deals()), 0);
        pickEntry.assign(static_cast<std::size_t>(p.Deals()), 0);
        pickLine.assign(static_cast<std::size_t>(p.Deals()), 0);
        Refresh();
    }

    const std::vector<ChartLine>& Lines() const { return lines; }
    // The lines that play some deal, the draw of five always.
    int UsedLines() const {
        int n = 1;
        for (std::size_t i = 0; i < drawFive; ++i) n += lineUse[i] > 0 ? 1 : 0;
        return n;
    }
    void DropUnused() {
        std::vector<ChartLine> kept;
        for (std::size_t i = 0; i <= drawFive; ++i) {
            if (i == drawFive || lineUse[i] > 0) kept.push_back(lines[i]);
        }
        SetLines(std::move(kept));
    }
    void SetLines(std::vector<ChartLine> l) {
        lines = std::move(l);
        Refresh();
    }
    double Cost() const { return cost; }
    int LineUse(int i) const { return lineUse[static_cast<std::size_t>(i)]; }
    int Size() const { return static_cast<int>(lines.size()); }

    // Where every type stands and what every deal is played by, from the lines.
    void Refresh() {
        std::fill(first.begin(), first.end(), LeafPlace{kNone, 0});
        std::fill(second.begin(), second.end(), LeafPlace{kNone, 0});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto it = byBase.find(lines[i].BaseKey());
            if (it == byBase.end()) continue;
            for (std::uint32_t leaf : it->second) {
                const HoldType& t = p.Leaves()[leaf];
                if (!lines[i].Fits(t)) continue;
                const LeafPlace place{static_cast<std::uint32_t>(i), lines[i].Preference(t)};
                if (first[leaf].line == kNone) {
                    first[leaf] = place;
                } else if (second[leaf].line == kNone) {
                    second[leaf] = place;
                }
            }
        }
        drawFive = 0;
        while (drawFive + 1 < lines.size() && lines[drawFive].category != HoldCategory::DrawFive) {
            ++drawFive;
        }
        cost = 0;
        lineUse.assign(lines.size(), 0);
        for (int d = 0; d < p.Deals(); ++d) {
            std::uint32_t best = p.EntryIndex(d);
            const std::uint32_t end = best + static_cast<std::uint32_t>(p.Entries(d).size());
            for (std::uint32_t e = best + 1; e < end; ++e) {
                if (first[Leaf(e)] < first[Leaf(best)]) best = e;
            }
            pickEntry[static_cast<std::size_t>(d)] = best;
            pickLine[static_cast<std::size_t>(d)] = first[Leaf(best)].line;
            cost += loss[best];
            if (first[Leaf(best)].line != kNone) ++lineUse[first[Leaf(best)].line];
        }
    }

    // The best place for line i: the cost of the chart without it (the line after the draw of
    // five, where it plays nothing), and with it at the best slot before the draw of five (an
    // index in the order without it).
    struct Move {
        double without = 0;
        double best = 0;
        int slot = 0;
    };
    Move EvaluateMove(int i) {
        const ChartLine& line = lines[static_cast<std::size_t>(i)];
        const std::uint32_t self = static_cast<std::uint32_t>(i);
        const int last = static_cast<int>(drawFive) - (i < static_cast<int>(drawFive) ? 1 : 0);
        std::vector<double> bucket(static_cast<std::size_t>(last + 1), 0.0);
        double without = 0;
        MarkLeaves(line);
        NextStamp();
        ForDealsOfMarked([&](int d) {
            const std::uint32_t own = BestMarked(d);
            std::uint32_t pl = pickLine[static_cast<std::size_t>(d)];
            double lp = loss[pickEntry[static_cast<std::size_t>(d)]];
            if (pl == self) {
                const auto [e, place] = PickWithout(d, [&](std::uint32_t leaf) {
                    return first[leaf].line == self ? second[leaf] : first[leaf];
                });
                pl = place.line;
                lp = loss[e];
            }
            without += lp - loss[pickEntry[static_cast<std::size_t>(d)]];
            const std::uint32_t q = pl < self ? pl : pl - 1;
            bucket[q] += lp - loss[own];
        });
        UnmarkLeaves();
        Move m;
        m.without = cost + without;
        m.best = std::numeric_limits<double>::infinity();
        double gain = 0;
        for (int j = last; j >= 0; --j) {
            gain += bucket[static_cast<std::size_t>(j)];
            const double c = m.without - gain;
            if (c < m.best - 1e-15 || (c <= m.best + 1e-15 && j == i)) {
                m.best = c;
                m.slot = j;
            }
        }
        return m;
    }

    void MoveLine(int from, int slot) {
        ChartLine line = std::move(lines[static_cast<std::size_t>(from)]);
        lines.erase(lines.begin() + from);
        lines.insert(lines.begin() + slot, std::move(line));
        Refresh();
    }

    // A line out of play goes after the draw of five, where it plays nothing but refinement can
    // still take lines out of it; the same line twice is kept once.
    void OutOfPlay(int i) {
        ChartLine line = std::move(lines[static_cast<std::size_t>(i)]);
        lines.erase(lines.begin() + i);
        if (std::find(lines.begin() + static_cast<std::ptrdiff_t>(drawFive), lines.end(), line) ==
            lines.end()) {
            lines.push_back(std::move(line));
        }
        Refresh();
    }

    void RemoveLine(int i) {
        lines.erase(lines.begin() + i);
        Refresh();
    }

    // Moves the lines in play while that lowers the cost: to another place, or out of play
    // (lines come into play only by refinement).
    void LocalSearch(int passes = 30) {
        for (int pass = 0; pass < passes; ++pass) {
            bool moved = false;
            for (int i = 0; i < static_cast<int>(drawFive); ++i) {
                const Move m = EvaluateMove(i);
                if (m.best < std::min(cost, m.without) - 1e-13 && m.slot != i) {
                    MoveLine(i, m.slot);
                    moved = true;
                } else if (m.without < cost - 1e-13) {
                    OutOfPlay(i);
                    --i;
                    moved = true;
                }
            }
            if (!moved) return;
        }
    }

    // A new line of line i's holds whose feature f has value x, at its best slot.
    struct Extraction {
        int line = -1;
        HoldFeature feature = HoldFeature::Rank;
        std::uint16_t value = 0;
        int slot = 0;
        double cost = std::numeric_limits<double>::infinity();
        double gainAt = 0;  // the gain when it was worked out
    };
    Extraction BestExtraction(int i, HoldFeature f) {
        const ChartLine& line = lines[static_cast<std::size_t>(i)];
        const LineConstraint* has = line.Find(f);
        if (has != nullptr && !has->exclude && has->values.size() < 2) return {};
        const int n = static_cast<int>(drawFive) + 1;  // slots before each line in play
        // The values the line's holds take, each with the line it would make.
        std::vector<std::uint16_t> xs;
        std::unordered_map<std::uint16_t, int> xIndex;
        std::vector<ChartLine> made;
        const auto it = byBase.find(line.BaseKey());
        if (it == byBase.end()) return {};
        touched.clear();
        for (std::uint32_t leaf : it->second) {
            const HoldType& t = p.Leaves()[leaf];
            if (!line.Fits(t)) continue;
            const std::uint16_t x = t.Get(f);
            auto [at, added] = xIndex.try_emplace(x, static_cast<int>(xs.size()));
            if (added) {
                xs.push_back(x);
                ChartLine c = line;
                c.Constrain({f, false, {x}});
                made.push_back(std::move(c));
            }
            leafMark[leaf] = 1;
            leafValue[leaf] = static_cast<std::uint32_t>(at->second);
            leafPref[leaf] = made[static_cast<std::size_t>(at->second)].Preference(t);
            touched.push_back(leaf);
        }
        if (xs.size() < 2) {
            UnmarkLeaves();
            return {};  // the line already is that one value
        }
        const std::size_t nx = xs.size();
        std::vector<double> acc(nx * static_cast<std::size_t>(n), 0.0);
        std::vector<double> narrow(nx, 0.0);
        NextStamp();
        struct Own {
            std::uint32_t x;
            std::uint32_t entry;
            std::uint64_t pref;
        };
        std::array<Own, 32> own{};
        ForDealsOfMarked([&](int d) {
            int owns = 0;
            const std::uint32_t begin = p.EntryIndex(d);
            const std::uint32_t end = begin + static_cast<std::uint32_t>(p.Entries(d).size());
            for (std::uint32_t e = begin; e < end; ++e) {
                const std::uint32_t leaf = Leaf(e);
                if (!leafMark[leaf]) continue;
                const std::uint32_t x = leafValue[leaf];
                int k = 0;
                while (k < owns && own[static_cast<std::size_t>(k)].x != x) ++k;
                if (k == owns) {
                    own[static_cast<std::size_t>(owns++)] = {x, e, leafPref[leaf]};
                } else if (leafPref[leaf] < own[static_cast<std::size_t>(k)].pref) {
                    own[static_cast<std::size_t>(k)] = {x, e, leafPref[leaf]};
                }
            }
            const std::uint32_t pl = pickLine[static_cast<std::size_t>(d)];
            const std::uint32_t pe = pickEntry[static_cast<std::size_t>(d)];
            const double lc = loss[pe];
            const bool viaLine = pl == static_cast<std::uint32_t>(i);
            for (int k = 0; k < owns; ++k) {
                const Own& o = own[static_cast<std::size_t>(k)];
                std::uint32_t pl2 = pl;
                double l2 = lc;
                if (viaLine && leafMark[Leaf(pe)] && leafValue[Leaf(pe)] == o.x) {
                    const auto [e2, place] = PickWithout(d, [&](std::uint32_t leaf) {
                        const bool lost = leafMark[leaf] && leafValue[leaf] == o.x &&
                                          first[leaf].line == static_cast<std::uint32_t>(i);
                        return lost ? second[leaf] : first[leaf];
                    });
                    pl2 = place.line;
                    l2 = loss[e2];
                    narrow[o.x] += l2 - lc;
                }
                acc[o.x * static_cast<std::size_t>(n) + pl2] += l2 - loss[o.entry];
            }
        });
        UnmarkLeaves();
        Extraction best;
        best.gainAt = 0;
        // Sets of values come before the line they are taken from: leaving them out of it
        // would make it a long list.
        const int lastSlot = f == HoldFeature::Ranks && i < static_cast<int>(drawFive) ? i : n - 1;
        for (std::size_t x = 0; x < nx; ++x) {
            double gain = 0;
            for (int j = n - 1; j >= 0; --j) {
                gain += acc[x * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
                const double c = cost + narrow[x] - gain;
                if (j <= lastSlot && c < best.cost) {
                    best.cost = c;
                    best.line = i;
                    best.feature = f;
                    best.value = xs[x];
                    best.slot = j;
                    best.gainAt = cost - c;
                }
            }
        }
        return best;
    }

    void ApplyExtraction(const Extraction& x) {
        ChartLine& line = lines[static_cast<std::size_t>(x.line)];
        ChartLine made = line;
        made.Constrain({x.feature, false, {x.value}});
        if (x.slot > x.line && x.line < static_cast<int>(drawFive)) {
            // The new line comes after: the old one lets those holds go.
            const LineConstraint* has = line.Find(x.feature);
            LineConstraint narrowed{x.feature, true, {x.value}};
            if (has != nullptr) {
                narrowed = *has;
                if (has->exclude) {
                    narrowed.values.push_back(x.value);
                } else {
                    std::erase(narrowed.values, x.value);
                }
            }
            line.Constrain(std::move(narrowed));
        }
        lines.insert(lines.begin() + x.slot, std::move(made));
        Refresh();
    }

    // Lines that play nothing go out of play; neighbours in play of one base that differ only
    // in one list of values (the other lists of one value each) become one line.
    void Tidy() {
        bool changed = true;
        while (changed) {
            changed = false;
            for (int i = 0; i < Size(); ++i) {
                if (i < static_cast<int>(drawFive) && lineUse[static_cast<std::size_t>(i)] == 0) {
                    OutOfPlay(i);
                    changed = true;
                    break;
                }
            }
            for (int i = 0; !changed && i + 1 < static_cast<int>(drawFive); ++i) {
                ChartLine merged;
                if (Mergeable(lines[static_cast<std::size_t>(i)],
                              lines[static_cast<std::size_t>(i + 1)], merged)) {
                    lines[static_cast<std::size_t>(i)] = std::move(merged);
                    lines.erase(lines.begin() + i + 1);
                    Refresh();
                    changed = true;
                }
            }
        }
    }

    // The features refinement may split line i by: those it does not name, and those it lists
    // several values of or leaves some out of.
    std::vector<HoldFeature> Splits(int i) const {
        const ChartLine& line = lines[static_cast<std::size_t>(i)];
        std::vector<HoldFeature> out;
        for (HoldFeature f : FeaturesOf(line.category)) {
            const LineConstraint* c = line.Find(f);
            if (c == nullptr || c->exclude || c->values.size() > 1) out.push_back(f);
        }
        return out;
    }
    bool InPlay(int i) const { return i < static_cast<int>(drawFive); }

  private:
    static bool Mergeable(const ChartLine& a, const ChartLine& b, ChartLine& merged) {
        if (a.BaseKey() != b.BaseKey() || a.constraints.size() != b.constraints.size())
            return false;
        int differ = -1;
        for (std::size_t k = 0; k < a.constraints.size(); ++k) {
            const LineConstraint& x = a.constraints[k];
            const LineConstraint& y = b.constraints[k];
            if (x.feature != y.feature) return false;
            if (x == y) {
                if (!x.exclude && x.values.size() > 1) return false;  // its order would mix
                continue;
            }
            if (differ >= 0 || x.exclude || y.exclude) return false;
            differ = static_cast<int>(k);
        }
        if (differ < 0) return false;
        merged = a;
        LineConstraint& list = merged.constraints[static_cast<std::size_t>(differ)];
        for (auto v : b.constraints[static_cast<std::size_t>(differ)].values) {
            if (std::find(list.values.begin(), list.values.end(), v) == list.values.end()) {
                list.values.push_back(v);
            }
        }
        return true;
    }

    std::uint32_t Leaf(std::uint32_t entry) const { return p.AllEntries()[entry].leaf; }

    void NextStamp() { ++stampNow; }

    void MarkLeaves(const ChartLine& line) {
        touched.clear();
        const auto it = byBase.find(line.BaseKey());
        if (it == byBase.end()) return;
        for (std::uint32_t leaf : it->second) {
            const HoldType& t = p.Leaves()[leaf];
            if (!line.Fits(t)) continue;
            leafMark[leaf] = 1;
            leafPref[leaf] = line.Preference(t);
            touched.push_back(leaf);
        }
    }
    void UnmarkLeaves() {
        for (std::uint32_t leaf : touched) leafMark[leaf] = 0;
        touched.clear();
    }

    template <typename F>
    void ForDealsOfMarked(F&& f) {
        for (std::uint32_t leaf : touched) {
            for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                const std::uint32_t d = leafDeals[k];
                if (stamp[d] == stampNow) continue;
                stamp[d] = stampNow;
                f(static_cast<int>(d));
            }
        }
    }

    // The deal's best marked entry by the marked preference, the first of equals.
    std::uint32_t BestMarked(int d) const {
        const std::uint32_t begin = p.EntryIndex(d);
        const std::uint32_t end = begin + static_cast<std::uint32_t>(p.Entries(d).size());
        std::uint32_t best = kNone;
        for (std::uint32_t e = begin; e < end; ++e) {
            const std::uint32_t leaf = Leaf(e);
            if (leafMark[leaf] && (best == kNone || leafPref[leaf] < leafPref[Leaf(best)]))
                best = e;
        }
        return best;
    }

    // The entry the deal would be played by with the places `placeOf` gives.
    template <typename Place>
    std::pair<std::uint32_t, LeafPlace> PickWithout(int d, Place&& placeOf) const {
        const std::uint32_t begin = p.EntryIndex(d);
        const std::uint32_t end = begin + static_cast<std::uint32_t>(p.Entries(d).size());
        std::uint32_t best = begin;
        LeafPlace at = placeOf(Leaf(begin));
        for (std::uint32_t e = begin + 1; e < end; ++e) {
            const LeafPlace here = placeOf(Leaf(e));
            if (here < at) {
                at = here;
                best = e;
            }
        }
        return {best, at};
    }

    const ChartProblem& p;
    std::vector<ChartLine> lines;
    std::vector<double> loss;
    std::vector<std::uint32_t> leafDealStart;
    std::vector<std::uint32_t> leafDeals;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byBase;
    std::vector<LeafPlace> first;
    std::vector<LeafPlace> second;
    std::vector<std::uint32_t> pickEntry;
    std::vector<std::uint32_t> pickLine;
    std::vector<int> lineUse;
    double cost = 0;
    std::size_t drawFive = 0;  // the index of the draw of five; lines after it are out of play
    std::vector<char> leafMark;
    std::vector<std::uint64_t> leafPref;
    std::vector<std::uint32_t> leafValue;
    std::vector<std::uint32_t> touched;
    std::vector<std::uint32_t> stamp;
    std::uint32_t stampNow = 0;
};

// One line per base that is ever best, ordered by the mean value per credit of the deals it is
// best for; the draw of five last.
std::vector<ChartLine> InitialLines(const ChartProblem& p) {
    struct Sum {
        long double weight = 0;
        long double value = 0;
        ChartLine line;
    };
    std::map<std::uint32_t, Sum> bases;
    for (int d = 0; d < p.Deals(); ++d) {
        std::int64_t top = std::numeric_limits<std::int64_t>::min();
        for (const auto& e : p.Entries(d)) top = std::max(top, e.value);
        for (const auto& e : p.Entries(d)) {
            if (e.value != top) continue;
            const HoldType& t = p.Leaves()[e.leaf];
            // Standing pat is a line per row: on anything, it would play every deal.
            const bool pat = t.category == HoldCategory::Pat;
            const std::uint32_t key =
                pat ? t.BaseKey() | (std::uint32_t{t.Get(HoldFeature::Row)} << 16) : t.BaseKey();
            Sum& s = bases[key];
            if (s.weight == 0) {
                s.line = ChartLine::Base(t);
                if (pat) s.line.Constrain({HoldFeature::Row, false, {t.Get(HoldFeature::Row)}});
            }
            s.weight += static_cast<long double>(p.Weight(d));
            s.value += static_cast<long double>(p.Weight(d)) * static_cast<long double>(top);
            break;
        }
    }
    std::vector<std::pair<long double, ChartLine>> order;
    ChartLine drawFive;
    for (auto& [key, s] : bases) {
        if (s.line.category == HoldCategory::DrawFive) continue;
        order.emplace_back(s.value / s.weight, s.line);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ChartLine> lines;
    for (auto& [v, line] : order) lines.push_back(std::move(line));
    lines.push_back(drawFive);
    return lines;
}

}  // namespace

std::vector<ChartLine> ReorderChart(const ChartProblem& problem, std::vector<ChartLine> lines) {
    ChartSearch search(problem, std::move(lines));
    search.LocalSearch();
    return search.Lines();
}

std::vector<ChartLine> DeriveChart(const ChartProblem& problem, const DerivationOptions& options) {
    auto say = [&](const std::string& s) {
        if (options.progress) options.progress(s);
    };
    ChartSearch search(problem, InitialLines(problem));
    say("initial: " + std::to_string(search.Size()) + " lines, cost " +
        std::to_string(search.Cost()));
    search.LocalSearch();
    search.Tidy();
    say("ordered: " + std::to_string(search.Size()) + " lines, cost " +
        std::to_string(search.Cost()));

    // The best split of each line is remembered from the step it was worked out in: a split
    // changes the gains of others little, so the remembered gains decide which are worked out
    // again (lazily: the best remembered is worked out afresh until the best is fresh), and
    // every few steps all are.
    struct Remembered {
        ChartSearch::Extraction x;
        int step = -1;
    };
    std::map<std::pair<std::string, HoldFeature>, Remembered> remembered;
    constexpr int kFreshEvery = 8;
    for (int step = 0; step < 150; ++step) {
        struct Option {
            double gain;
            int line;
            HoldFeature feature;
            bool fresh;
        };
        std::vector<Option> options_;
        auto fresh = [&](int i, HoldFeature f, const std::string& key) {
            Remembered& r = remembered[{key, f}];
            r.x = search.BestExtraction(i, f);
            r.step = step;
            return r.x.line >= 0 ? search.Cost() - r.x.cost : -1.0;
        };
        std::vector<std::string> keys(static_cast<std::size_t>(search.Size()));
        for (int i = 0; i < search.Size(); ++i) {
            const ChartLine& line = search.Lines()[static_cast<std::size_t>(i)];
            if (line.category == HoldCategory::DrawFive) continue;
            keys[static_cast<std::size_t>(i)] = LineText(line, problem.Vocabulary());
            for (HoldFeature f : search.Splits(i)) {
                const auto it = remembered.find({keys[static_cast<std::size_t>(i)], f});
                if (it != remembered.end() && step - it->second.step < kFreshEvery &&
                    step % kFreshEvery != 0) {
                    const double g = it->second.x.line >= 0 ? it->second.x.gainAt : -1.0;
                    options_.push_back({g, i, f, false});
                } else {
                    options_.push_back(
                        {fresh(i, f, keys[static_cast<std::size_t>(i)]), i, f, true});
                }
            }
        }
        auto byGain = [](const Option& a, const Option& b) { return a.gain > b.gain; };
        std::sort(options_.begin(), options_.end(), byGain);
        for (int k = 0; k < 64 && !options_.empty() && !options_.front().fresh; ++k) {
            Option& top = options_.front();
            top.gain = fresh(top.line, top.feature, keys[static_cast<std::size_t>(top.line)]);
            top.fresh = true;
            std::sort(options_.begin(), options_.end(), byGain);
        }
        std::vector<ChartSearch::Extraction> candidates;
        for (const Option& o : options_) {
            if (!o.fresh || o.gain < options.minGain) continue;
            candidates.push_back(remembered[{keys[static_cast<std::size_t>(o.line)], o.feature}].x);
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const auto& a, const auto& b) { return a.cost < b.cost; });
        const std::vector<ChartLine> before = search.Lines();
        const double costBefore = search.Cost();
        bool taken = false;
        // The best first; one whose gain does not survive the reordering and the limit is undone.
        for (std::size_t k = 0; k < candidates.size() && k < 4 && !taken; ++k) {
            search.ApplyExtraction(candidates[k]);
            search.LocalSearch();
            search.Tidy();
            // Over the limit: the line whose loss costs least goes.
            while (search.UsedLines() > options.maxLines) {
                int cheapest = -1;
                double cheapestCost = std::numeric_limits<double>::infinity();
                for (int i = 0; i < search.Size(); ++i) {
                    if (!search.InPlay(i) || search.LineUse(i) == 0) continue;
                    const double without = search.EvaluateMove(i).without;
                    if (without < cheapestCost) {
                        cheapestCost = without;
                        cheapest = i;
                    }
                }
                search.OutOfPlay(cheapest);
                search.LocalSearch();
                search.Tidy();
            }
            taken = search.Cost() <= costBefore - options.minGain;
            if (!taken) search.SetLines(before);
        }
        if (!taken) break;
        say("step " + std::to_string(step) + ": " + std::to_string(search.UsedLines()) +
            " lines, cost " + std::to_string(search.Cost()));
    }
    search.DropUnused();
    return search.Lines();
}

}  // namespace vp

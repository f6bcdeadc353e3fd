#include "analysis/strategy/ChartDerivation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "analysis/strategy/ChartEvaluation.h"

namespace vp {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// The cost (a share of the bet) above which a chart is searched for again more thoroughly.
constexpr double kHardChart = 0.0002;

// The search state: the lines in order, where each hold type stands in them, and the entry each
// deal class is played by. Costs are shares of the amount bet, in doubles (the final figures
// come from the exact evaluation).
class ChartSearch {
  public:
    ChartSearch(const ChartProblem& problem, std::vector<ChartLine> start,
                std::stop_token stopToken = {})
        : p(problem), lines(std::move(start)), stop(std::move(stopToken)) {
        const auto& entries = p.AllEntries();
        const long double unit = static_cast<long double>(p.TotalWeight()) *
                                 static_cast<long double>(p.Scale()) * p.Bet();
        entryLeaf.resize(entries.size());
        entryLoss.resize(entries.size());
        deal.resize(static_cast<std::size_t>(p.Deals()));
        dealPos.resize(static_cast<std::size_t>(p.Deals()));
        dealLine.resize(static_cast<std::size_t>(p.Deals()));
        dealLoss.resize(static_cast<std::size_t>(p.Deals()));
        dealChanged.assign(static_cast<std::size_t>(p.Deals()), {});
        for (int d = 0; d < p.Deals(); ++d) {
            const long double w = static_cast<long double>(p.Weight(d));
            const std::uint32_t begin = p.EntryIndex(d);
            const std::uint32_t end = begin + static_cast<std::uint32_t>(p.Entries(d).size());
            deal[static_cast<std::size_t>(d)].begin = begin;
            deal[static_cast<std::size_t>(d)].end = end;
            for (std::uint32_t e = begin; e < end; ++e) {
                entryLeaf[e] = entries[e].leaf;
                entryLoss[e] = static_cast<double>(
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
                leafDeals[count[e.leaf]++] = {static_cast<std::uint32_t>(d),
                                              static_cast<std::uint32_t>(&e - entries.data())};
        }
        for (std::uint32_t leaf = 0; leaf < leaves; ++leaf) {
            if (leafDealStart[leaf + 1] > leafDealStart[leaf]) {
                byBase[p.Leaves()[leaf].BaseKey()].push_back(leaf);
            }
        }
        first.resize(leaves);
        second.resize(leaves);
        secondBefore.resize(leaves);
        leafMark.assign(leaves, 0);
        leafPref.assign(leaves, 0);
        leafValue.assign(leaves, 0);
        leafSlot.assign(leaves, 0);
        visited.assign((static_cast<std::size_t>(p.Deals()) + 63) / 64, 0);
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
    void AllowLettingGo(bool allow) { letGo = allow; }
    void AllowWideMoves(bool allow) { wideMoves = allow; }
    void KeepTerms(bool keep) { keepTerms = keep; }
    // Asked to stop: every step returns at once, what it leaves is of no use.
    bool Stopped() const { return stop.stop_requested(); }
    void SetLines(std::vector<ChartLine> l) {
        lines = std::move(l);
        Refresh();
    }
    double Cost() const { return cost; }
    int LineUse(int i) const { return lineUse[static_cast<std::size_t>(i)]; }
    int Size() const { return static_cast<int>(lines.size()); }

    // Where every type stands and what every deal is played by, from the lines.
    //
    // A deal's pick depends on the places of its types alone: after the first time, only the
    // deals of the types whose first place moved are played again, unless they are most.
    void Refresh() {
        ++generation;
        placedBefore.swap(first);
        first.resize(placedBefore.size());
        secondBefore.swap(second);
        second.resize(secondBefore.size());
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
        bool all = !placed;
        if (!all) {
            MatchLines();
            idsBefore = lineIds;
            std::vector<std::uint32_t> ids(lines.size());
            for (std::size_t j = 0; j < lines.size(); ++j) ids[j] = nextLineId++;
            for (std::size_t i = 0; i < renumber.size(); ++i) {
                if (renumber[i] != kNone) ids[renumber[i]] = lineIds[i];
            }
            lineIds = std::move(ids);
            moved.clear();
            std::size_t reach = 0;
            std::size_t reachAny = 0;
            // (a line gone takes its types out of the order: they have moved)
            auto same = [&](const LeafPlace& now, const LeafPlace& then) {
                const bool kept = then.line == kNone || Renumbered(then.line) != kNone;
                return kept && now.line == Renumbered(then.line) &&
                       now.preference == then.preference;
            };
            for (std::uint32_t leaf = 0; leaf < first.size(); ++leaf) {
                const bool firstSame = same(first[leaf], placedBefore[leaf]);
                if (firstSame && same(second[leaf], secondBefore[leaf])) continue;
                const std::uint32_t deals = leafDealStart[leaf + 1] - leafDealStart[leaf];
                if (!firstSame) {
                    moved.push_back(leaf);
                    reach += deals;
                }
                movedAny.push_back(leaf);
                reachAny += deals;
            }
            // The deals whose pick without a line may differ.
            if (reachAny * 2 > entryLeaf.size()) {
                allPlacesAt = generation;
            } else {
                for (std::uint32_t leaf : movedAny) {
                    for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                        dealChanged[leafDeals[k].deal].places = generation;
                    }
                }
            }
            movedAny.clear();
            all = reach * 2 > entryLeaf.size();
            if (!all) {
                NextStamp();
                for (std::uint32_t leaf : moved) {
                    for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                        MarkVisited(leafDeals[k].deal);
                    }
                }
            }
            moved.clear();
        }
        if (!placed) {
            lineIds.resize(lines.size());
            for (auto& id : lineIds) id = nextLineId++;
            idsBefore.clear();
            allPlacesAt = generation;
        }
        placed = true;
        placedLines = lines;
        cost = 0;
        lineUse.assign(lines.size(), 0);
        const int deals = p.Deals();
        for (int d = 0; d < deals; ++d) {
            // The entries of the deals played again are far apart: those of one a few deals
            // ahead are fetched meanwhile.
            if (!all && d + kRefreshAhead < deals &&
                Visited(static_cast<std::uint32_t>(d + kRefreshAhead))) {
                const DealState& ahead = deal[static_cast<std::size_t>(d + kRefreshAhead)];
                PrefetchEntries(ahead.begin, ahead.end);
            }
            const std::uint32_t had = LineOf(static_cast<std::uint32_t>(d));
            std::uint32_t line = kNone;
            if (all || Visited(static_cast<std::uint32_t>(d))) {
                DealState& s = deal[static_cast<std::size_t>(d)];
                std::uint32_t best = s.begin;
                for (std::uint32_t e = best + 1; e < s.end; ++e) {
                    if (first[Leaf(e)] < first[Leaf(best)]) best = e;
                }
                line = first[Leaf(best)].line;
                const std::uint32_t was = had < idsBefore.size() ? idsBefore[had] : 0;
                const std::uint32_t now = line < lineIds.size() ? lineIds[line] : 0;
                if (best != s.entry || was != now) {
                    dealChanged[static_cast<std::size_t>(d)].pick = generation;
                }
                s.entry = best;
                s.loss = Loss(best);
                s.leaf = Leaf(best);
                dealLoss[static_cast<std::size_t>(d)] = s.loss;
            } else {
                line = Renumbered(had);
            }
            dealLine[static_cast<std::size_t>(d)] = static_cast<std::uint16_t>(line);
            cost += dealLoss[static_cast<std::size_t>(d)];
            if (line != kNone) ++lineUse[line];
        }
    }

    // The lines as they were at the last refresh matched to the lines now, in order, as many as
    // can be (the longest common subsequence): a type placed on a matched line before and after,
    // with the same preference, keeps its place among the others, the lines between having
    // moved together.
    void MatchLines() {
        const std::size_t a = placedLines.size();
        const std::size_t b = lines.size();
        renumber.assign(a, kNone);
        std::vector<std::uint16_t> longest((a + 1) * (b + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
            return longest[i * (b + 1) + j];
        };
        for (std::size_t i = a; i-- > 0;) {
            for (std::size_t j = b; j-- > 0;) {
                at(i, j) = placedLines[i] == lines[j]
                               ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                               : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a && j < b) {
            if (placedLines[i] == lines[j]) {
                renumber[i++] = static_cast<std::uint32_t>(j++);
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    // A line's index at the last refresh as it is now (kNone: none, or gone).
    std::uint32_t Renumbered(std::uint32_t line) const {
        return line < renumber.size() ? renumber[line] : kNone;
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
        const int last = static_cast<int>(drawFive) - (i < static_cast<int>(drawFive) ? 1 : 0);
        std::vector<double> bucket(static_cast<std::size_t>(last + 1), 0.0);
        double without = 0;
        MarkLeaves(line);
        // As reckoned before when none of the line's deals has changed since: the same sums of
        // the same terms.
        const std::uint32_t id = lineIds[static_cast<std::size_t>(i)];
        if (moveMemo.size() <= id) moveMemo.resize(id + 1);
        MoveMemo& memo = moveMemo[id];
        if (memo.at != 0 && LastChange(static_cast<std::uint32_t>(i), memo.at) <= memo.at) {
            without = memo.without;
            for (int q = 0; q <= last; ++q) {
                const std::uint32_t of = lineIds[static_cast<std::size_t>(q < i ? q : q + 1)];
                const auto at = std::find(memo.ids.begin(), memo.ids.end(), of);
                if (at != memo.ids.end()) {
                    bucket[static_cast<std::size_t>(q)] =
                        memo.bucket[static_cast<std::size_t>(at - memo.ids.begin())];
                }
            }
            UnmarkLeaves();
            return BestSlot(i, last, without, bucket);
        }
        ReckonMove(i, without, bucket);
        UnmarkLeaves();
        if (!Stopped()) {
            memo.at = generation;
            memo.without = without;
            memo.ids.resize(bucket.size());
            for (int q = 0; q <= last; ++q) {
                memo.ids[static_cast<std::size_t>(q)] =
                    lineIds[static_cast<std::size_t>(q < i ? q : q + 1)];
            }
            memo.bucket = bucket;
        }
        return BestSlot(i, last, without, bucket);
    }

    // What line i's marked types lose without it (`without`), and gain, by the line that plays
    // each deal of them without it (`bucket`, by the slots of the order without line i).
    //
    // Each deal's terms are kept from the last time, by line number: a deal whose pick has not
    // changed since, nor (where the line plays it) the places of its types, gives the same
    // terms, so only the others are read again; the sums are made afresh in the same order.
    void ReckonMove(int i, double& without, std::vector<double>& bucket) {
        const std::uint32_t self = static_cast<std::uint32_t>(i);
        const MoveScan& scan = MoveScanOf(lines[static_cast<std::size_t>(i)]);
        const std::vector<std::uint32_t>& order = scan.deals;
        const std::size_t visits = order.size();
        MoveTerms& terms = MoveTermsOf(lineIds[self]);
        const std::uint32_t at = keepTerms && terms.deals == visits ? terms.at : 0;
        terms.at = 0;
        terms.deals = visits;
        terms.line.resize(visits);
        terms.played.resize(visits);
        terms.was.resize(visits);
        // The lines' indices by number, for the terms kept.
        if (indexOfId.size() < nextLineId) indexOfId.resize(nextLineId);
        for (std::size_t j = 0; j < lineIds.size(); ++j) {
            indexOfId[lineIds[j]] = static_cast<std::uint32_t>(j);
        }
        const std::uint32_t since = std::max(at, allPlacesAt);
        auto kept = [&](std::uint32_t d) {
            const DealChange& c = dealChanged[d];
            return c.pick <= at && (dealLine[d] != self || c.places <= since);
        };
        for (std::size_t v = 0; v < visits; ++v) {
            if ((v & 1023u) == 0 && Stopped()) break;
            const std::uint32_t d = order[v];
            if (at == 0 || !kept(d)) {
                // The scan waits on memory, deals being far apart: what a deal a few ahead that
                // the line plays reads is fetched meanwhile.
                if (v + kAhead < visits && dealLine[order[v + kAhead]] == self) {
                    __builtin_prefetch(&deal[order[v + kAhead]]);
                }
                PrefetchEntriesAhead(order, v, self);
                std::uint32_t pl = LineOf(d);
                double lp = dealLoss[d];
                const double loss = lp;
                if (pl == self) {
                    const auto [e, place] =
                        PickWithout(static_cast<int>(d), [&](std::uint32_t leaf) {
                            return first[leaf].line == self ? second[leaf] : first[leaf];
                        });
                    pl = place.line;
                    lp = Loss(e);
                }
                terms.line[v] = lineIds[pl];
                terms.played[v] = lp;
                terms.was[v] = loss;
            }
            const double lp = terms.played[v];
            without += lp - terms.was[v];
            const std::uint32_t pl = indexOfId[terms.line[v]];
            const std::uint32_t q = pl < self ? pl : pl - 1;
            bucket[q] += lp - scan.ownLoss[v];
        }
        if (!Stopped()) terms.at = generation;
        Shed(moveTerms, kTermRoom);
        moveScans.Shed(kScanRoom);
    }

    // A move's terms by deal met: the line that plays the deal without the moved one (by its
    // number), what the deal loses so and what it loses now.
    struct MoveTerms {
        std::uint32_t at = 0;  // the refresh they were reckoned after; 0: none
        std::size_t deals = 0;
        std::vector<std::uint32_t> line;
        std::vector<double> played;
        std::vector<double> was;
        std::size_t Bytes() const {
            return line.capacity() * sizeof(std::uint32_t) +
                   (played.capacity() + was.capacity()) * sizeof(double);
        }
    };
    MoveTerms& MoveTermsOf(std::uint32_t id) {
        bool made = false;
        MoveTerms& t = TermsPlace(moveTerms, id, 64, made);
        if (made) t.at = 0;
        return t;
    }

    // What a move's scan reads that depends on the line alone (its marked types and their
    // preferences): the deals of its holds in the order first met, and the loss of each deal's
    // best hold of the line (the most preferred, then the first in the deal). Kept for the
    // last few lines scanned, the same lines being scanned again and again.
    struct MoveScan {
        std::vector<std::uint32_t> deals;
        std::vector<double> ownLoss;
        std::size_t Bytes() const {
            return deals.capacity() * sizeof(std::uint32_t) + ownLoss.capacity() * sizeof(double);
        }
    };
    const MoveScan& MoveScanOf(const ChartLine& line) {
        if (const MoveScan* known = moveScans.Find(line)) return *known;
        NextStamp();
        visitOrder.clear();
        own.clear();
        for (std::uint32_t leaf : touched) {
            if (Stopped()) break;
            const std::uint64_t pref = leafPref[leaf];
            for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                const DealRef& r = leafDeals[k];
                if (Meet(r.deal)) {
                    own.push_back({pref, r.at});
                    continue;
                }
                Own& o = own[dealPos[r.deal]];
                if (pref < o.pref || (pref == o.pref && r.at < o.entry)) o = {pref, r.at};
            }
        }
        MoveScan& made = moveScans.Add(line, !Stopped());
        made.deals = visitOrder;
        made.ownLoss.resize(own.size());
        for (std::size_t v = 0; v < own.size(); ++v) made.ownLoss[v] = Loss(own[v].entry);
        return made;
    }

    Move BestSlot(int i, int last, double without, const std::vector<double>& bucket) const {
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
                if (Stopped()) return;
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

    // A new line of line i's holds whose feature f has value x, at its best slot (-1: the line
    // only lets them go).
    struct Extraction {
        int line = -1;
        HoldFeature feature = HoldFeature::Rank;
        std::vector<std::uint16_t> values;  // of the feature, taken out of the line
        std::optional<HoldFeature> second;  // and of a second feature
        std::uint16_t secondValue = 0;
        int slot = 0;
        double cost = std::numeric_limits<double>::infinity();
        double gainAt = 0;  // the gain when it was worked out
    };
    // With g, the holds of one value of f and one of g together, as a line placed before the
    // one they come from (in play) or anywhere (out of play).
    Extraction BestExtraction(int i, HoldFeature f, std::optional<HoldFeature> g = std::nullopt) {
        const Split one{f, g};
        return BestExtractions(i, std::span<const Split>(&one, 1)).front();
    }

    // The features a line is split by: one, or two at once.
    struct Split {
        HoldFeature f = HoldFeature::Rank;
        std::optional<HoldFeature> g;
    };
    // BestExtraction for several splits of one line at once: the scan of the line's deals, which
    // waits on memory, is made once for all of them.
    std::vector<Extraction> BestExtractions(int i, std::span<const Split> splits) {
        const ChartLine& line = lines[static_cast<std::size_t>(i)];
        std::vector<Extraction> out(splits.size());
        const auto it = byBase.find(line.BaseKey());
        if (it == byBase.end()) return out;
        const int n = static_cast<int>(drawFive) + 1;  // slots before each line in play
        // The line's holds, numbered from 1 in leafSlot.
        touched.clear();
        for (std::uint32_t leaf : it->second) {
            if (!line.Fits(p.Leaves()[leaf])) continue;
            touched.push_back(leaf);
            leafSlot[leaf] = static_cast<std::uint32_t>(touched.size());
        }
        const std::size_t held = touched.size();
        // Per split: the values the line's holds take, each with the line it would make, and
        // each hold's value and preference on it.
        struct Work {
            std::size_t split = 0;
            std::vector<std::uint32_t> xs;
            std::vector<std::uint32_t> value;  // by slot
            std::vector<std::uint64_t> pref;
            std::vector<double> acc;
            std::vector<double> narrow;
            SplitTerms* terms = nullptr;
            std::uint32_t was = 0;    // when its terms were reckoned
            std::uint32_t since = 0;  // and the places they hold
        };
        std::vector<Work> work;
        for (std::size_t s = 0; s < splits.size(); ++s) {
            const HoldFeature f = splits[s].f;
            const std::optional<HoldFeature> g = splits[s].g;
            const LineConstraint* has = line.Find(f);
            if (has != nullptr && !has->exclude && has->values.size() < 2) continue;
            if (g && line.Find(*g) != nullptr && !line.Find(*g)->exclude &&
                line.Find(*g)->values.size() < 2) {
                continue;
            }
            Work w;
            w.split = s;
            w.value.resize(held);
            w.pref.resize(held);
            std::unordered_map<std::uint32_t, int> xIndex;
            std::vector<ChartLine> made;
            for (std::size_t k = 0; k < held; ++k) {
                const HoldType& t = p.Leaves()[touched[k]];
                const std::uint32_t x = t.Get(f) | (g ? std::uint32_t{t.Get(*g)} << 16 : 0);
                auto [at, added] = xIndex.try_emplace(x, static_cast<int>(w.xs.size()));
                if (added) {
                    w.xs.push_back(x);
                    ChartLine c = line;
                    c.Constrain({f, false, {t.Get(f)}});
                    if (g) c.Constrain({*g, false, {t.Get(*g)}});
                    made.push_back(std::move(c));
                }
                w.value[k] = static_cast<std::uint32_t>(at->second);
                w.pref[k] = made[static_cast<std::size_t>(at->second)].Preference(t);
            }
            // A feature of one value among the line's holds splits nothing.
            bool fVaries = false;
            bool gVaries = !g;
            for (std::uint32_t x : w.xs) {
                fVaries = fVaries || (x & 0xFFFF) != (w.xs[0] & 0xFFFF);
                gVaries = gVaries || (x >> 16) != (w.xs[0] >> 16);
            }
            if (!fVaries || !gVaries) continue;
            w.acc.assign(w.xs.size() * static_cast<std::size_t>(n), 0.0);
            w.narrow.assign(w.xs.size(), 0.0);
            work.push_back(std::move(w));
        }
        if (work.empty()) {
            for (std::uint32_t leaf : touched) leafSlot[leaf] = 0;
            touched.clear();
            return out;
        }
        const SplitScan& scan = SplitScanOf(line);
        const std::vector<std::uint32_t>& order = scan.deals;
        const std::vector<std::uint32_t>& heldStart = scan.heldStart;
        const std::size_t visits = order.size();
        struct Own {
            std::uint32_t x;
            std::uint32_t entry;
            std::uint64_t pref;
            double loss;
        };
        std::array<Own, 32> own{};
        const auto self = static_cast<std::uint32_t>(i);
        // Each deal's terms are kept from the last time, by line number and split: a deal whose
        // pick has not changed since, nor (where the line plays it) the places of its types,
        // gives the same terms, so only the others are read again; the sums are made afresh in
        // the same order.
        if (indexOfId.size() < nextLineId) indexOfId.resize(nextLineId);
        for (std::size_t j = 0; j < lineIds.size(); ++j) {
            indexOfId[lineIds[j]] = static_cast<std::uint32_t>(j);
        }
        // (the terms of many splits of a line of many deals at once, as when every pair of
        // features is tried, would take too much room: they are then added up as they come)
        const bool keep = scan.gathered.size() * sizeof(SplitTerm) * work.size() <= kTermRoom / 2;
        for (Work& w : work) {
            if (!keep) continue;
            const Split& sp = splits[w.split];
            w.terms = &SplitTermsOf(
                {lineIds[self], static_cast<int>(sp.f), sp.g ? static_cast<int>(*sp.g) : -1},
                scan.gathered.size(), visits);
            w.was = keepTerms ? w.terms->at : 0;
            w.since = std::max(w.was, allPlacesAt);
            w.terms->at = 0;
        }
        std::array<SplitTerm, 32> passing{};
        std::uint8_t passingCount = 0;
        auto kept = [&](const Work& w, std::uint32_t d) {
            const DealChange& c = dealChanged[d];
            return w.was != 0 && c.pick <= w.was && (dealLine[d] != self || c.places <= w.since);
        };
        for (std::size_t v = 0; v < visits; ++v) {
            if ((v & 1023u) == 0 && Stopped()) break;
            if (v + kAhead < visits && dealLine[order[v + kAhead]] == self &&
                !kept(work.front(), order[v + kAhead])) {
                __builtin_prefetch(&deal[order[v + kAhead]]);
            }
            PrefetchEntriesAhead(order, v, self);
            const int d = static_cast<int>(order[v]);
            const Held* held = scan.gathered.data() + heldStart[v];
            const Held* heldEnd = scan.gathered.data() + heldStart[v + 1];
            for (Work& w : work) {
                SplitTerm* t = keep ? w.terms->term.data() + heldStart[v] : passing.data();
                std::uint8_t& count = keep ? w.terms->count[v] : passingCount;
                if (!kept(w, static_cast<std::uint32_t>(d))) {
                    const std::uint32_t pl = LineOf(static_cast<std::uint32_t>(d));
                    const double lc = dealLoss[static_cast<std::size_t>(d)];
                    const bool viaLine = pl == self;
                    const std::uint32_t pickSlot =
                        viaLine ? leafSlot[deal[static_cast<std::size_t>(d)].leaf] : 0;
                    // The line's best hold of each value, the first in the deal of equals.
                    int owns = 0;
                    for (const Held* h = held; h != heldEnd; ++h) {
                        const std::uint32_t x = w.value[h->slot];
                        const std::uint64_t pref = w.pref[h->slot];
                        int o = 0;
                        while (o < owns && own[static_cast<std::size_t>(o)].x != x) ++o;
                        Own& ow = own[static_cast<std::size_t>(o)];
                        if (o == owns) {
                            ow = {x, h->entry, pref, h->loss};
                            ++owns;
                        } else if (pref < ow.pref || (pref == ow.pref && h->entry < ow.entry)) {
                            ow = {x, h->entry, pref, h->loss};
                        }
                    }
                    count = static_cast<std::uint8_t>(owns);
                    for (int o = 0; o < owns; ++o) {
                        const Own& ow = own[static_cast<std::size_t>(o)];
                        std::uint32_t pl2 = pl;
                        double l2 = lc;
                        bool narrows = false;
                        if (viaLine && pickSlot != 0 && w.value[pickSlot - 1] == ow.x) {
                            const auto [e2, place] = PickWithout(d, [&](std::uint32_t leaf) {
                                const std::uint32_t slot = leafSlot[leaf];
                                const bool lost = slot != 0 && w.value[slot - 1] == ow.x &&
                                                  first[leaf].line == self;
                                return lost ? second[leaf] : first[leaf];
                            });
                            pl2 = place.line;
                            l2 = Loss(e2);
                            narrows = true;
                        }
                        t[o] = {ow.x, lineIds[pl2], narrows, l2 - ow.loss, l2 - lc};
                    }
                }
                for (std::uint8_t o = 0; o < count; ++o) {
                    if (t[o].narrows) w.narrow[t[o].x] += t[o].narrow;
                    w.acc[t[o].x * static_cast<std::size_t>(n) + indexOfId[t[o].line]] += t[o].gain;
                }
            }
        }
        if (keep && !Stopped()) {
            for (Work& w : work) w.terms->at = generation;
        }
        Shed(splitTerms, kTermRoom);
        splitScans.Shed(kScanRoom);
        for (std::uint32_t leaf : touched) leafSlot[leaf] = 0;
        touched.clear();
        SelectExtractions(i, splits, work, out);
        return out;
    }

    // A split's terms by deal met, in the places of the deal's holds of the line: for each
    // value, the line playing the deal once the line's holds of that value go, by its number,
    // what the deal gains by them and (where the line plays it) what letting them go costs.
    struct SplitTerm {
        std::uint32_t x;
        std::uint32_t line;
        bool narrows;
        double gain;
        double narrow;
    };
    struct SplitTerms {
        std::uint32_t at = 0;  // the refresh they were reckoned after; 0: none
        std::vector<SplitTerm> term;
        std::vector<std::uint8_t> count;  // by deal met
        std::size_t Bytes() const { return term.capacity() * sizeof(SplitTerm) + count.capacity(); }
    };
    static constexpr std::size_t kSplitTerms = 256;
    SplitTerms& SplitTermsOf(const std::tuple<std::uint32_t, int, int>& key, std::size_t size,
                             std::size_t deals) {
        // (the terms given out for the splits of one scan stay where they are: TermsPlace
        // never moves its items)
        bool made = false;
        SplitTerms& t = TermsPlace(splitTerms, key, kSplitTerms, made);
        if (made || t.term.size() != size || t.count.size() != deals) t.at = 0;
        t.term.resize(size);
        t.count.resize(deals);
        return t;
    }

    // What a split's scan reads that depends on the line alone (its holds, in `touched`): the
    // deals of those holds in the order first met, and each deal's holds of the line gathered
    // from the lists of those holds, with their losses (a deal's entries are read only where
    // the line plays it). Kept for the last few lines split.
    // A split's scan: the deals in the order met, each one's holds of the line.
    struct Held {
        std::uint32_t entry;
        std::uint32_t slot;  // in `touched`
        double loss;         // of the entry
    };
    struct SplitScan {
        std::vector<std::uint32_t> deals;
        std::vector<std::uint32_t> heldStart;  // deals + 1
        std::vector<Held> gathered;
        std::size_t Bytes() const {
            return (deals.capacity() + heldStart.capacity()) * sizeof(std::uint32_t) +
                   gathered.capacity() * sizeof(Held);
        }
    };
    const SplitScan& SplitScanOf(const ChartLine& line) {
        if (const SplitScan* known = splitScans.Find(line)) return *known;
        NextStamp();
        visitOrder.clear();
        heldCount.clear();
        for (std::uint32_t leaf : touched) {
            if (Stopped()) break;
            for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                const std::uint32_t d = leafDeals[k].deal;
                if (Meet(d)) heldCount.push_back(0);
                ++heldCount[dealPos[d]];
            }
        }
        SplitScan& made = splitScans.Add(line, !Stopped());
        made.deals = visitOrder;
        made.heldStart.resize(visitOrder.size() + 1);
        std::uint32_t total = 0;
        for (std::size_t v = 0; v < visitOrder.size(); ++v) {
            made.heldStart[v] = total;
            total += heldCount[v];
        }
        made.heldStart.back() = total;
        made.gathered.resize(total);
        heldCount.assign(made.heldStart.begin(), made.heldStart.end() - 1);  // where each fills
        for (std::uint32_t k = 0; k < touched.size() && !Stopped(); ++k) {
            const std::uint32_t leaf = touched[k];
            for (std::uint32_t j = leafDealStart[leaf]; j < leafDealStart[leaf + 1]; ++j) {
                const DealRef& r = leafDeals[j];
                made.gathered[heldCount[dealPos[r.deal]]++] = {r.at, k, Loss(r.at)};
            }
        }
        return made;
    }

    // The best extraction of each split from its sums.
    template <typename Work>
    void SelectExtractions(int i, std::span<const Split> splits, const std::vector<Work>& work,
                           std::vector<Extraction>& out) const {
        const int n = static_cast<int>(drawFive) + 1;
        const bool inPlay = i < static_cast<int>(drawFive);
        for (const Work& w : work) {
            const HoldFeature f = splits[w.split].f;
            const std::optional<HoldFeature> g = splits[w.split].g;
            Extraction& best = out[w.split];
            best.gainAt = 0;
            // Sets of values come before the line they are taken from: after it, the line would
            // leave them out, which soon makes a long list. With the wider moves a set may go
            // after while the line leaves at most three out (or keeps others it lists).
            const LineConstraint* has = lines[static_cast<std::size_t>(i)].Find(f);
            const bool longList =
                f == HoldFeature::Ranks &&
                (!wideMoves || (has != nullptr &&
                                (has->exclude ? has->values.size() >= 3 : has->values.size() < 2)));
            const int lastSlot = (longList || g) && inPlay ? i : n - 1;
            for (std::size_t x = 0; x < w.xs.size(); ++x) {
                const auto fv = static_cast<std::uint16_t>(w.xs[x] & 0xFFFF);
                const auto gv = static_cast<std::uint16_t>(w.xs[x] >> 16);
                // Or the line only lets those holds go, the new line out of play.
                if (inPlay && !g && letGo && cost + w.narrow[x] < best.cost) {
                    best.cost = cost + w.narrow[x];
                    best.line = i;
                    best.feature = f;
                    best.values = {fv};
                    best.slot = -1;
                    best.gainAt = -w.narrow[x];
                }
                double gain = 0;
                for (int j = n - 1; j >= 0; --j) {
                    gain += w.acc[x * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
                    const double c = cost + w.narrow[x] - gain;
                    if (j <= lastSlot && c < best.cost) {
                        best.cost = c;
                        best.line = i;
                        best.feature = f;
                        best.values = {fv};
                        best.second = g;
                        best.secondValue = gv;
                        best.slot = j;
                        best.gainAt = cost - c;
                    }
                }
            }
        }
    }

    // The last refresh that changed what line `self` is reckoned from, for the deals of the
    // marked types: their picks, and where the line plays them, the places of their types.
    // Once past `enough` the answer is not needed exactly.
    std::uint32_t LastChange(
        std::uint32_t self,
        std::uint32_t enough = std::numeric_limits<std::uint32_t>::max()) const {
        std::uint32_t last = 0;
        for (std::uint32_t leaf : touched) {
            for (std::uint32_t k = leafDealStart[leaf]; k < leafDealStart[leaf + 1]; ++k) {
                const std::uint32_t d = leafDeals[k].deal;
                const DealChange& c = dealChanged[d];
                last = std::max(last, c.pick);
                if (dealLine[d] == self) last = std::max({last, c.places, allPlacesAt});
            }
            if (last > enough) return last;
        }
        return last;
    }

    // Lines in play whose holds of a few values of an ordered feature (the values below some
    // value, or above) do better elsewhere: the line lets them all go at once, which one value
    // at a time may not pay (a deal of several low single cards keeps one of the others).
    Extraction BestNarrowing(int i, HoldFeature f) {
        if (!InPlay(i) || f == HoldFeature::Ranks || f == HoldFeature::Kickers ||
            f == HoldFeature::Row) {
            return {};
        }
        const ChartLine& line = lines[static_cast<std::size_t>(i)];
        const std::uint32_t self = static_cast<std::uint32_t>(i);
        MarkLeaves(line);
        std::vector<std::uint16_t> values;
        for (std::uint32_t leaf : touched) {
            const std::uint16_t v = p.Leaves()[leaf].Get(f);
            leafValue[leaf] = v;
            if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
        }
        std::sort(values.begin(), values.end());
        Extraction best;
        if (values.size() < 2) {
            UnmarkLeaves();
            return best;
        }
        const std::size_t nv = values.size();
        std::vector<double> below(nv, 0.0);  // letting go of values[0..k]
        std::vector<double> above(nv, 0.0);  // of values[k..]
        // The deals the line plays, in the order met (told apart by the compact dealLine).
        const MoveScan& scan = MoveScanOf(line);
        const std::vector<std::uint32_t>& order = scan.deals;
        // Each deal's terms are kept from the last time, by line number and feature: a deal
        // whose pick and the places of whose types have not changed since gives the same terms
        // (its value, then for each k what letting go of values[0..k] and of values[k+1..]
        // costs there), so only the others are read again; the sums are made in the same order.
        const std::size_t stride = 2 * (nv - 1) + 1;
        // (terms that would take too much room are not kept)
        const std::size_t size = order.size() * stride;
        NarrowTerms passing;
        const bool keep = size * sizeof(double) <= kTermRoom / 2;
        if (!keep) passing.term.assign(size, 0.0);
        NarrowTerms& terms = keep ? NarrowTermsOf(lineIds[self], f, size) : passing;
        const std::uint32_t was = keepTerms ? terms.at : 0;
        terms.at = 0;
        const std::uint32_t since = std::max(was, allPlacesAt);
        auto kept = [&](std::uint32_t d) {
            const DealChange& c = dealChanged[d];
            return was != 0 && c.pick <= was && c.places <= since;
        };
        visitOrder.clear();
        visitTerm.clear();
        for (std::size_t v = 0; v < order.size(); ++v) {
            const std::uint32_t d = order[v];
            if (dealLine[d] != self || kept(d)) continue;
            visitOrder.push_back(d);
            visitTerm.push_back(static_cast<std::uint32_t>(v));
        }
        // Each deal's entries as the picks without some of the line's holds read them.
        std::array<LeafPlace, 32> at{};
        std::array<LeafPlace, 32> then{};  // where a hold of the line let go stands
        std::array<std::uint16_t, 32> value{};
        std::array<bool, 32> ofLine{};
        const std::size_t visits = visitOrder.size();
        for (std::size_t v = 0; v < visits; ++v) {
            if ((v & 1023u) == 0 && Stopped()) break;
            if (v + kAhead < visits) {
                const DealState& ahead = deal[visitOrder[v + kAhead]];
                __builtin_prefetch(&ahead);
            }
            PrefetchEntriesAhead(visitOrder, v, kAnyLine);
            const DealState& s = deal[visitOrder[v]];
            const std::uint32_t xp = leafValue[s.leaf];
            const double lc = s.loss;
            const std::uint32_t n = s.end - s.begin;
            for (std::uint32_t j = 0; j < n; ++j) {
                const std::uint32_t leaf = Leaf(s.begin + j);
                at[j] = first[leaf];
                then[j] = second[leaf];
                ofLine[j] = leafMark[leaf] && first[leaf].line == self;
                value[j] = ofLine[j] ? static_cast<std::uint16_t>(leafValue[leaf]) : 0;
            }
            // The entry played once the line lets go of its holds whose value passes.
            auto pickWithout = [&](auto&& letGo) {
                std::uint32_t best = 0;
                LeafPlace place = ofLine[0] && letGo(value[0]) ? then[0] : at[0];
                for (std::uint32_t j = 1; j < n; ++j) {
                    const LeafPlace& here = ofLine[j] && letGo(value[j]) ? then[j] : at[j];
                    if (here < place) {
                        place = here;
                        best = j;
                    }
                }
                return s.begin + best;
            };
            double* t = terms.term.data() + visitTerm[v] * stride;
            t[0] = static_cast<double>(xp);
            for (std::size_t k = 0; k + 1 < nv; ++k) {
                if (values[k] >= xp) {
                    const std::uint32_t e =
                        pickWithout([&](std::uint16_t x) { return x <= values[k]; });
                    t[1 + 2 * k] = Loss(e) - lc;
                }
                if (values[k + 1] <= xp) {
                    const std::uint32_t e =
                        pickWithout([&](std::uint16_t x) { return x >= values[k + 1]; });
                    t[2 + 2 * k] = Loss(e) - lc;
                }
            }
        }
        UnmarkLeaves();
        if (Stopped()) return {};
        for (std::size_t v = 0; v < order.size(); ++v) {
            if (dealLine[order[v]] != self) continue;
            const double* t = terms.term.data() + v * stride;
            const double xp = t[0];
            for (std::size_t k = 0; k + 1 < nv; ++k) {
                if (values[k] >= xp) below[k] += t[1 + 2 * k];
                if (values[k + 1] <= xp) above[k + 1] += t[2 + 2 * k];
            }
        }
        terms.at = generation;
        Shed(narrowTerms, kTermRoom);
        moveScans.Shed(kScanRoom);
        return BestNarrowingOf(i, f, values, below, above);
    }
    // A narrowing's terms by deal met, `stride` to a deal.
    struct NarrowTerms {
        std::uint32_t at = 0;  // the refresh they were reckoned after; 0: none
        std::vector<double> term;
        std::size_t Bytes() const { return term.capacity() * sizeof(double); }
    };
    NarrowTerms& NarrowTermsOf(std::uint32_t id, HoldFeature f, std::size_t size) {
        const std::pair<std::uint32_t, int> key{id, static_cast<int>(f)};
        bool made = false;
        NarrowTerms& t = TermsPlace(narrowTerms, key, 64, made);
        if (made || t.term.size() != size) {
            t.at = 0;
            t.term.assign(size, 0.0);
        }
        return t;
    }
    Extraction BestNarrowingOf(int i, HoldFeature f, const std::vector<std::uint16_t>& values,
                               const std::vector<double>& below,
                               const std::vector<double>& above) const {
        const std::size_t nv = values.size();
        Extraction best;
        for (std::size_t k = 0; k + 1 < nv; ++k) {
            if (cost + below[k] < best.cost) {
                best = {i,
                        f,
                        std::vector<std::uint16_t>(
                            values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k) + 1),
                        std::nullopt,
                        0,
                        -1,
                        cost + below[k],
                        -below[k]};
            }
            if (cost + above[k + 1] < best.cost) {
                best = {i,
                        f,
                        std::vector<std::uint16_t>(
                            values.begin() + static_cast<std::ptrdiff_t>(k) + 1, values.end()),
                        std::nullopt,
                        0,
                        -1,
                        cost + above[k + 1],
                        -above[k + 1]};
            }
        }
        return best;
    }

    void ApplyExtraction(const Extraction& x) {
        ChartLine& line = lines[static_cast<std::size_t>(x.line)];
        ChartLine made = line;
        made.Constrain({x.feature, false, x.values});
        if (x.second) made.Constrain({*x.second, false, {x.secondValue}});
        if (!x.second && (x.slot < 0 || x.slot > x.line) && x.line < static_cast<int>(drawFive)) {
            // The new line comes after: the old one lets those holds go.
            const LineConstraint* has = line.Find(x.feature);
            LineConstraint narrowed{x.feature, true, x.values};
            if (has != nullptr) {
                narrowed = *has;
                for (auto v : x.values) {
                    if (has->exclude) {
                        narrowed.values.push_back(v);
                    } else {
                        std::erase(narrowed.values, v);
                    }
                }
            }
            line.Constrain(std::move(narrowed));
        }
        if (x.slot < 0) {
            if (std::find(lines.begin() + static_cast<std::ptrdiff_t>(drawFive), lines.end(),
                          made) == lines.end()) {
                lines.push_back(std::move(made));
            }
        } else {
            lines.insert(lines.begin() + x.slot, std::move(made));
        }
        Refresh();
    }

    // Lines that play nothing go out of play; neighbours in play of one base that differ only
    // in one list of values (the other lists of one value each) become one line.
    void Tidy() {
        bool changed = true;
        while (changed && !Stopped()) {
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

    // Over the limit: the line whose loss costs least goes, until the chart fits.
    // Over the limit: the line whose loss costs least goes, or two neighbours of one kind that
    // differ in one or two lists become one line with both lists joined, whichever costs less,
    // until the chart fits.
    void Trim(int maxLines) {
        while (UsedLines() > maxLines && !Stopped()) {
            int cheapest = -1;
            double cheapestCost = std::numeric_limits<double>::infinity();
            for (int i = 0; i < static_cast<int>(drawFive); ++i) {
                if (lineUse[static_cast<std::size_t>(i)] == 0) continue;
                const double without = EvaluateMove(i).without;
                if (without < cheapestCost) {
                    cheapestCost = without;
                    cheapest = i;
                }
            }
            if (cheapest < 0) return;
            // Two neighbours of one kind join; with the wider moves two lines of one kind apart
            // too, at the place of either (a line with the joker and its twin without it often
            // stand apart).
            int keepAt = -1;
            int dropAt = -1;
            ChartLine merged;
            const std::vector<ChartLine> before = lines;
            for (int i = 0; i + 1 < static_cast<int>(drawFive); ++i) {
                const int lastJ = wideMoves ? static_cast<int>(drawFive) - 1 : i + 1;
                for (int j = i + 1; j <= lastJ; ++j) {
                    ChartLine joined;
                    if (!Joinable(before[static_cast<std::size_t>(i)],
                                  before[static_cast<std::size_t>(j)], joined)) {
                        continue;
                    }
                    for (const auto& [keep, drop] : {std::pair{i, j}, std::pair{j, i}}) {
                        if (j > i + 1 || keep == i) {
                            std::vector<ChartLine> tried = before;
                            tried[static_cast<std::size_t>(keep)] = joined;
                            tried.erase(tried.begin() + drop);
                            SetLines(std::move(tried));
                            if (cost < cheapestCost) {
                                cheapestCost = cost;
                                keepAt = keep;
                                dropAt = drop;
                                merged = joined;
                            }
                        }
                    }
                }
            }
            SetLines(before);
            if (keepAt >= 0) {
                lines[static_cast<std::size_t>(keepAt)] = merged;
                lines.erase(lines.begin() + dropAt);
                Refresh();
            } else {
                OutOfPlay(cheapest);
            }
            LocalSearch();
            Tidy();
        }
    }

    // Two lines of one kind that say the same but for one or two lists of values: one line with
    // each list joined (the first line's values first).
    static bool Joinable(const ChartLine& a, const ChartLine& b, ChartLine& joined) {
        if (a.BaseKey() != b.BaseKey() || a.constraints.size() != b.constraints.size())
            return false;
        int differ = 0;
        joined = a;
        for (std::size_t k = 0; k < a.constraints.size(); ++k) {
            const LineConstraint& x = a.constraints[k];
            const LineConstraint& y = b.constraints[k];
            if (x.feature != y.feature) return false;
            if (x == y) continue;
            if (x.exclude || y.exclude || ++differ > 2) return false;
            for (auto v : y.values) {
                auto& list = joined.constraints[k].values;
                if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
            }
        }
        return differ > 0;
    }

    // For the reader: a list of values left out becomes the list of those kept (higher cards
    // and fewer penalties first), and a list that keeps every value there is goes, when the
    // chart plays the same.
    void Polish() {
        for (std::size_t i = 0; i < drawFive && !Stopped(); ++i) {
            for (std::size_t k = 0; k < lines[i].constraints.size(); ++k) {
                const LineConstraint c = lines[i].constraints[k];
                ChartLine open = lines[i];
                open.Unconstrain(c.feature);
                std::vector<std::uint16_t> kept;
                const auto it = byBase.find(open.BaseKey());
                if (it == byBase.end()) continue;
                for (std::uint32_t leaf : it->second) {
                    const HoldType& t = p.Leaves()[leaf];
                    const std::uint16_t v = t.Get(c.feature);
                    if (open.Fits(t) && c.Allows(v) &&
                        std::find(kept.begin(), kept.end(), v) == kept.end()) {
                        kept.push_back(v);
                    }
                }
                const bool higherFirst = c.feature == HoldFeature::Rank ||
                                         c.feature == HoldFeature::High ||
                                         c.feature == HoldFeature::Straights;
                std::sort(kept.begin(), kept.end());
                if (higherFirst) std::reverse(kept.begin(), kept.end());
                std::vector<ChartLine> tries;
                // "no joker: pair" says more than "joker or not: pair" of the same holds.
                if (c.feature != HoldFeature::Wilds || kept.size() > 1) tries.push_back(open);
                if (c.exclude && !kept.empty()) {
                    ChartLine listed = open;
                    listed.Constrain({c.feature, false, kept});
                    tries.push_back(listed);
                }
                const std::vector<ChartLine> before = lines;
                const double was = cost;
                for (const ChartLine& t : tries) {
                    lines[i] = t;
                    Refresh();
                    if (cost <= was + 1e-13) break;
                    lines = before;
                    Refresh();
                }
                if (lines[i].constraints.size() < before[i].constraints.size()) --k;
            }
        }
    }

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

    std::uint32_t Leaf(std::uint32_t e) const { return entryLeaf[e]; }
    double Loss(std::uint32_t e) const { return entryLoss[e]; }

    void NextStamp() { std::fill(visited.begin(), visited.end(), std::uint64_t{0}); }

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

    // The scans of the deals wait on memory, deals being far apart: the entries of the deal
    // half the look-ahead beyond visit v of `order` (the scan's deals) are fetched meanwhile,
    // when that deal plays by line `of` (kAnyLine: whatever it plays by).
    static constexpr std::uint32_t kAnyLine = 0xFFFFFFFFu;
    void PrefetchEntriesAhead(const std::vector<std::uint32_t>& order, std::size_t v,
                              std::uint32_t of) const {
        if (v + kAhead / 2 >= order.size()) return;
        if (of != kAnyLine && LineOf(order[v + kAhead / 2]) != of) return;
        const DealState& ahead = deal[order[v + kAhead / 2]];
        PrefetchEntries(ahead.begin, ahead.end);
    }
    void PrefetchEntries(std::uint32_t begin, std::uint32_t end) const {
        for (std::uint32_t e = begin; e < end; e += 16) __builtin_prefetch(&entryLeaf[e]);
        for (std::uint32_t e = begin; e < end; e += 8) {
            __builtin_prefetch(&entryLoss[e]);
        }
    }

    // The entry the deal would be played by with the places `placeOf` gives.
    template <typename Place>
    std::pair<std::uint32_t, LeafPlace> PickWithout(int d, Place&& placeOf) const {
        const DealState& s = deal[static_cast<std::size_t>(d)];
        std::uint32_t best = s.begin;
        LeafPlace at = placeOf(Leaf(s.begin));
        for (std::uint32_t e = s.begin + 1; e < s.end; ++e) {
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
    std::stop_token stop;
    // What the scans read, packed so that a deal costs a cache line or two: each entry's type
    // (apart from its loss, which a pick reads for the one entry it picks), and each deal's
    // entries and the entry it is played by.
    struct DealState {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint32_t entry = 0;  // played by
        std::uint32_t leaf = 0;   // and its type
        double loss = 0;          // of that entry
    };
    std::vector<std::uint32_t> entryLeaf;
    std::vector<double> entryLoss;
    std::vector<DealState> deal;
    // Per deal met, its best hold of a line being moved: its preference and entry.
    struct Own {
        std::uint64_t pref = 0;
        std::uint32_t entry = 0;
    };
    std::vector<Own> own;
    std::vector<std::uint32_t> dealPos;  // by deal
    // Each deal's line (of the place of the entry it is played by, kNone as 0xFFFF) and loss,
    // compact enough to stay in cache: the scans read a deal's state only where they need
    // more.
    std::vector<std::uint16_t> dealLine;
    std::vector<double> dealLoss;
    std::uint32_t LineOf(std::uint32_t d) const {
        return dealLine[d] == 0xFFFF ? kNone : dealLine[d];
    }
    std::vector<std::uint32_t> visitOrder;
    std::vector<std::uint32_t> heldCount;
    std::vector<std::uint32_t> leafDealStart;
    // Each type's deals, with its entry in each.
    struct DealRef {
        std::uint32_t deal;
        std::uint32_t at;
    };
    static constexpr std::uint32_t kAhead = 24;
    static constexpr int kRefreshAhead = 32;
    std::vector<DealRef> leafDeals;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byBase;
    std::vector<LeafPlace> first;
    std::vector<LeafPlace> second;
    std::vector<LeafPlace> placedBefore;  // first, as the deals' picks were last worked out from
    bool placed = false;                  // have they been
    std::vector<std::uint32_t> moved;     // the types whose first place a refresh moved
    std::vector<ChartLine> placedLines;   // the lines then
    std::vector<LeafPlace> secondBefore;
    std::vector<std::uint32_t> movedAny;  // the types whose first or second place moved
    // Each line's number for as long as it stays as it is (a line changed or moved past others
    // is a new one).
    std::vector<std::uint32_t> lineIds;
    std::uint32_t nextLineId = 1;
    // Refreshes are counted; the last in which each deal's pick changed, and the places of its
    // types (all of them: at allPlacesAt).
    std::uint32_t generation = 0;
    std::uint32_t allPlacesAt = 0;
    struct DealChange {
        std::uint32_t pick = 0;
        std::uint32_t places = 0;
    };
    std::vector<DealChange> dealChanged;
    std::vector<std::uint32_t> idsBefore;  // lineIds at the refresh before
    // A line's move as last reckoned, by line number: valid while none of its deals changed.
    struct MoveMemo {
        std::uint32_t at = 0;            // the refresh it was reckoned after; 0: none
        double without = 0;              // the change in cost without the line
        std::vector<std::uint32_t> ids;  // the lines of the buckets
        std::vector<double> bucket;
    };
    std::vector<MoveMemo> moveMemo;
    std::vector<std::tuple<std::pair<std::uint32_t, int>, NarrowTerms, std::uint64_t>>
        narrowTerms;  // by line number and feature
    std::vector<std::uint32_t> visitTerm;
    std::vector<std::tuple<std::tuple<std::uint32_t, int, int>, SplitTerms, std::uint64_t>>
        splitTerms;  // by line number and split
    std::vector<std::tuple<std::uint32_t, MoveTerms, std::uint64_t>> moveTerms;
    std::uint64_t termsClock = 0;
    // The terms kept under `key` in `items` (key, terms, last use), found or made (`made`): a
    // new place while fewer than `most` are kept, else that of the least recently used, its
    // terms as they were left. The list never grows past `most` nor moves its items.
    template <typename Items, typename Key>
    std::tuple_element_t<1, typename Items::value_type>& TermsPlace(Items& items, const Key& key,
                                                                    std::size_t most, bool& made) {
        for (auto& [of, terms, used] : items) {
            if (of == key) {
                used = ++termsClock;
                made = false;
                return terms;
            }
        }
        made = true;
        if (items.capacity() < most) items.reserve(most);
        if (items.size() < most) {
            items.push_back({key, {}, ++termsClock});
            return std::get<1>(items.back());
        }
        auto& old = *std::min_element(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return std::get<2>(a) < std::get<2>(b);
        });
        std::get<0>(old) = key;
        std::get<2>(old) = ++termsClock;
        return std::get<1>(old);
    }
    // The terms kept take room: the least recently used go (their number 0, which no line has)
    // while all hold more than `budget` bytes.
    template <typename Items>
    static void Shed(Items& items, std::size_t budget) {
        std::size_t bytes = 0;
        for (const auto& item : items) bytes += std::get<1>(item).Bytes();
        while (bytes > budget) {
            auto old = items.end();
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (std::get<1>(*it).Bytes() != 0 &&
                    (old == items.end() || std::get<2>(*it) < std::get<2>(*old))) {
                    old = it;
                }
            }
            if (old == items.end()) return;
            bytes -= std::get<1>(*old).Bytes();
            std::get<0>(*old) = {};
            std::get<1>(*old) = {};
        }
    }
    // Room for what the scans keep, in bytes (the terms of a few lines of many deals).
    static constexpr std::size_t kScanRoom = 16u << 20;
    static constexpr std::size_t kTermRoom = 32u << 20;
    std::vector<std::uint32_t> indexOfId;
    // The scans' data of the last few lines, by line (the least recently used goes).
    template <typename Scan>
    class LineScans {
      public:
        const Scan* Find(const ChartLine& line) {
            for (Item& it : items) {
                if (it.line == line) {
                    it.used = ++clock;
                    return &it.scan;
                }
            }
            return nullptr;
        }
        // A new one to fill; kept only when `keep` (else it is overwritten by the next).
        Scan& Add(const ChartLine& line, bool keep) {
            if (!keep) return scratch;
            if (items.size() < kKept) {
                items.push_back({line, {}, ++clock});
                return items.back().scan;
            }
            Item& old =
                *std::min_element(items.begin(), items.end(),
                                  [](const Item& a, const Item& b) { return a.used < b.used; });
            old.line = line;
            old.used = ++clock;
            return old.scan;
        }

        // The least recently used go while all hold more than `budget` bytes.
        void Shed(std::size_t budget) {
            std::size_t bytes = 0;
            for (const Item& it : items) bytes += it.scan.Bytes();
            while (bytes > budget && !items.empty()) {
                auto old =
                    std::min_element(items.begin(), items.end(),
                                     [](const Item& a, const Item& b) { return a.used < b.used; });
                bytes -= old->scan.Bytes();
                items.erase(old);
            }
        }

      private:
        static constexpr std::size_t kKept = 64;
        struct Item {
            ChartLine line;
            Scan scan;
            std::uint64_t used = 0;
        };
        std::vector<Item> items;
        Scan scratch;
        std::uint64_t clock = 0;
    };
    LineScans<MoveScan> moveScans;
    LineScans<SplitScan> splitScans;
    std::vector<std::uint32_t> renumber;  // their indices now
    std::vector<int> lineUse;
    double cost = 0;
    bool letGo = true;         // may a line let the holds of one value go, none taking them
    bool wideMoves = false;    // see DeriveOne
    bool keepTerms = true;     // see DerivationOptions
    std::size_t drawFive = 0;  // the index of the draw of five; lines after it are out of play
    std::vector<char> leafMark;
    std::vector<std::uint64_t> leafPref;
    std::vector<std::uint32_t> leafValue;
    std::vector<std::uint32_t> leafSlot;  // 1 + the index in `touched` of a hold being split
    std::vector<std::uint32_t> touched;
    std::vector<std::uint64_t> visited;  // a bit a deal, for the scan under way
    bool Visited(std::uint32_t d) const { return ((visited[d >> 6] >> (d & 63)) & 1u) != 0; }
    void MarkVisited(std::uint32_t d) { visited[d >> 6] |= std::uint64_t{1} << (d & 63); }
    // A deal met for the first time since NextStamp is marked and goes to the end of visitOrder
    // (its place there in dealPos): true then.
    bool Meet(std::uint32_t d) {
        if (Visited(d)) return false;
        MarkVisited(d);
        dealPos[d] = static_cast<std::uint32_t>(visitOrder.size());
        visitOrder.push_back(d);
        return true;
    }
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
            // Standing pat starts as a line per row (on anything, it would play every deal), and
            // a hold that may keep wild cards as a line per number of them.
            const auto features = FeaturesOf(t.category);
            const bool hasWilds =
                p.Vocabulary().MaxWilds() > 0 &&
                std::find(features.begin(), features.end(), HoldFeature::Wilds) != features.end();
            const HoldFeature split = hasWilds ? HoldFeature::Wilds : HoldFeature::Row;
            const bool splits = hasWilds || t.category == HoldCategory::Pat;
            const std::uint32_t key =
                t.BaseKey() | (splits ? (std::uint32_t{t.Get(split)} + 1) << 16 : 0);
            Sum& s = bases[key];
            if (s.weight == 0) {
                s.line = ChartLine::Base(t);
                if (splits) s.line.Constrain({split, false, {t.Get(split)}});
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

namespace {

struct Derived {
    std::vector<ChartLine> lines;
    double cost = 0;
};

// The first chart put in order, which every search starts from (the moves that order it do not
// depend on how the search goes on).
struct FirstChart {
    std::vector<ChartLine> lines;
    int initialSize = 0;
    double initialCost = 0;
};
FirstChart OrderFirstChart(const ChartProblem& problem, const DerivationOptions& options) {
    ChartSearch search(problem, InitialLines(problem), options.stop);
    search.KeepTerms(options.keepTerms);
    FirstChart first;
    first.initialSize = search.Size();
    first.initialCost = search.Cost();
    search.LocalSearch();
    search.Tidy();
    first.lines = search.Lines();
    return first;
}

// freshEvery: every how many steps all the splits are worked out afresh; wideMoves: sets of
// values may go after the line they come from, lines of one kind apart may join, and at the
// limit the lines in play may be split by two features at once.
Derived DeriveOne(const ChartProblem& problem, const DerivationOptions& options,
                  const FirstChart& first, bool letGo, int freshEvery, bool wideMoves,
                  const std::function<void(const std::string&)>& say) {
    ChartSearch search(problem, first.lines, options.stop);
    search.KeepTerms(options.keepTerms);
    search.AllowLettingGo(letGo);
    search.AllowWideMoves(wideMoves);
    say("initial: " + std::to_string(first.initialSize) + " lines, cost " +
        std::to_string(first.initialCost));
    // A limit below the first chart's length is kept at the end: refinement first works on the
    // whole of it, then the cheapest lines go.
    const int limit = std::max(options.maxLines, search.UsedLines() + 8);
    const std::vector<ChartLine> ordered = search.Lines();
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
    // Keyed by the line's text and the features split by (-1: none for the second).
    std::map<std::tuple<std::string, int, int>, Remembered> remembered;
    const int kFreshEvery = freshEvery;
    for (int step = 0; step < 150 && !search.Stopped(); ++step) {
        struct Option {
            double gain;
            int line;
            HoldFeature feature;
            std::optional<HoldFeature> second;
            bool fresh;
        };
        std::vector<Option> choices;
        std::vector<std::string> keys(static_cast<std::size_t>(search.Size()));
        auto keyOf = [&](const Option& o) {
            return std::make_tuple(keys[static_cast<std::size_t>(o.line)],
                                   static_cast<int>(o.feature),
                                   o.second ? static_cast<int>(*o.second) : -1);
        };
        // With the extraction worked out (or not, when given).
        auto fresh = [&](Option& o, std::optional<ChartSearch::Extraction> x = std::nullopt) {
            Remembered& r = remembered[keyOf(o)];
            r.x = x ? std::move(*x) : search.BestExtraction(o.line, o.feature, o.second);
            if (!o.second) {
                ChartSearch::Extraction narrowing = search.BestNarrowing(o.line, o.feature);
                if (narrowing.cost < r.x.cost) r.x = std::move(narrowing);
            }
            r.step = step;
            o.fresh = true;
            o.gain = r.x.line >= 0 ? search.Cost() - r.x.cost : -1.0;
        };
        for (int i = 0; i < search.Size(); ++i) {
            const ChartLine& line = search.Lines()[static_cast<std::size_t>(i)];
            if (line.category == HoldCategory::DrawFive) continue;
            keys[static_cast<std::size_t>(i)] = LineText(line, problem.Vocabulary());
            const std::vector<HoldFeature> splits = search.Splits(i);
            // Two features at once only out of play, where one alone may not pay.
            const std::size_t pairs = search.InPlay(i) ? 0 : splits.size();
            // The line's splits to work out afresh are worked out together.
            std::vector<std::size_t> stale;
            std::vector<ChartSearch::Split> work;
            for (std::size_t a = 0; a < splits.size(); ++a) {
                for (std::size_t b = a; b <= splits.size(); ++b) {
                    if (b == a || (b < splits.size() && b >= pairs)) continue;
                    Option o{-1.0, i, splits[a], std::nullopt, false};
                    if (b < splits.size()) o.second = splits[b];
                    const auto it = remembered.find(keyOf(o));
                    if (it != remembered.end() && step - it->second.step < kFreshEvery &&
                        step % kFreshEvery != 0) {
                        o.gain = it->second.x.line >= 0 ? it->second.x.gainAt : -1.0;
                    } else {
                        stale.push_back(choices.size());
                        work.push_back({o.feature, o.second});
                    }
                    choices.push_back(o);
                }
            }
            if (work.empty()) continue;
            std::vector<ChartSearch::Extraction> worked = search.BestExtractions(i, work);
            for (std::size_t k = 0; k < stale.size(); ++k) {
                fresh(choices[stale[k]], std::move(worked[k]));
            }
        }
        auto byGain = [](const Option& a, const Option& b) { return a.gain > b.gain; };
        std::sort(choices.begin(), choices.end(), byGain);
        for (int k = 0; k < 64 && !choices.empty() && !choices.front().fresh && !search.Stopped();
             ++k) {
            fresh(choices.front());
            std::sort(choices.begin(), choices.end(), byGain);
        }
        std::vector<ChartSearch::Extraction> candidates;
        for (const Option& o : choices) {
            if (!o.fresh || o.gain < options.minGain) continue;
            candidates.push_back(remembered[keyOf(o)].x);
        }
        // Two features at once for the lines in play too.
        auto pairsInPlay = [&] {
            std::vector<ChartSearch::Extraction> found;
            for (int i = 0; i < search.Size(); ++i) {
                if (!search.InPlay(i) || search.Lines()[static_cast<std::size_t>(i)].category ==
                                             HoldCategory::DrawFive) {
                    continue;
                }
                const std::vector<HoldFeature> splits = search.Splits(i);
                std::vector<ChartSearch::Split> work;
                for (std::size_t a = 0; a < splits.size(); ++a) {
                    for (std::size_t b = a + 1; b < splits.size(); ++b) {
                        work.push_back({splits[a], splits[b]});
                    }
                }
                for (ChartSearch::Extraction& x : search.BestExtractions(i, work)) {
                    if (x.line >= 0 && search.Cost() - x.cost >= options.minGain) {
                        found.push_back(std::move(x));
                    }
                }
            }
            return found;
        };
        const auto byCost = [](const auto& a, const auto& b) { return a.cost < b.cost; };
        const bool stuck = candidates.empty();
        if (stuck) candidates = pairsInPlay();
        std::sort(candidates.begin(), candidates.end(), byCost);
        const std::vector<ChartLine> before = search.Lines();
        const double costBefore = search.Cost();
        bool taken = false;
        // The best first; one whose gain does not survive the reordering and the limit is undone.
        auto tryBest = [&](const std::vector<ChartSearch::Extraction>& xs) {
            for (std::size_t k = 0; k < xs.size() && k < 4 && !taken && !search.Stopped(); ++k) {
                search.ApplyExtraction(xs[k]);
                search.LocalSearch();
                search.Tidy();
                search.Trim(limit);
                taken = search.Cost() <= costBefore - options.minGain;
                if (!taken) search.SetLines(before);
            }
        };
        tryBest(candidates);
        // With the wider moves, none of those surviving the limit, the splits by two features
        // of the lines in play are tried as well (an exception such as "1 high, no flush
        // penalty" over standing pat on a straight).
        if (!taken && wideMoves && !stuck && !search.Stopped()) {
            std::vector<ChartSearch::Extraction> pairs = pairsInPlay();
            std::sort(pairs.begin(), pairs.end(), byCost);
            tryBest(pairs);
        }
        if (!taken) break;
        say("step " + std::to_string(step) + ": " + std::to_string(search.UsedLines()) +
            " lines, cost " + std::to_string(search.Cost()));
    }
    if (search.Stopped()) return {};
    auto finish = [&] {
        search.Trim(options.maxLines);
        search.DropUnused();
        search.Polish();
        search.Tidy();
        search.DropUnused();
        return Derived{search.Lines(), search.Cost()};
    };
    Derived refined = finish();
    if (limit == options.maxLines) return refined;
    // Cut down to a short limit, the refined chart may lose to the first one cut down.
    search.SetLines(ordered);
    Derived plain = finish();
    return plain.cost < refined.cost ? plain : refined;
}

}  // namespace

std::vector<ChartLine> DeriveChart(const ChartProblem& problem, const DerivationOptions& options) {
    // Letting single values go out of play suits some tables and leads others astray: both
    // searches run (side by side with two threads) and the cheaper chart wins. A chart that
    // still costs more than the goal (0.02 % of the bet) is searched for again with the wider
    // moves, and once more working every split out afresh more often if it still misses.
    //
    // With a lone wild card in the deck every line comes in twins, held with the joker and
    // without, which the limit of lines cannot afford without the wider moves: such a deck
    // starts from them. With the wider moves the search that lets values go is kept once it
    // meets the goal (with one thread the other is not made), so the chart is the same
    // whatever the threads.
    std::mutex sayLock;
    auto sayAs = [&](std::string who) {
        return [&options, &sayLock, who](const std::string& s) {
            if (!options.progress) return;
            std::lock_guard<std::mutex> lock(sayLock);
            options.progress(who + ": " + s);
        };
    };
    std::optional<FirstChart> first;
    auto pair = [&](int freshEvery, bool wide) {
        if (!first) first = OrderFirstChart(problem, options);
        Derived a;
        Derived b;
        const std::string tag = std::to_string(freshEvery) + (wide ? "w" : "");
        const auto enough = [&] { return wide && a.cost < kHardChart; };
        if (options.threads >= 2) {
            std::thread other([&] {
                b = DeriveOne(problem, options, *first, false, freshEvery, wide, sayAs("b" + tag));
            });
            a = DeriveOne(problem, options, *first, true, freshEvery, wide, sayAs("a" + tag));
            other.join();
        } else {
            a = DeriveOne(problem, options, *first, true, freshEvery, wide, sayAs("a" + tag));
            if (!options.stop.stop_requested() && !enough()) {
                b = DeriveOne(problem, options, *first, false, freshEvery, wide, sayAs("b" + tag));
            }
        }
        if (options.stop.stop_requested()) return Derived{};
        return enough() || a.cost <= b.cost ? a : b;
    };
    const bool twins = problem.Vocabulary().MaxWilds() == 1;
    std::optional<Derived> best;
    if (!twins) best = pair(12, false);
    if (options.stop.stop_requested()) return {};
    for (const int freshEvery : {12, 4}) {
        if ((best && best->cost < kHardChart) || options.stop.stop_requested()) break;
        Derived more = pair(freshEvery, true);
        if (!best || more.cost < best->cost) best = std::move(more);
    }
    if (options.stop.stop_requested()) return {};
    return best->lines;
}

}  // namespace vp

/*
 * Builds the outcome tables and five advisors, one for each bet, on a background thread and hands
 * them out from there. The constructor starts the build, Ready only looks at its state, and Wait
 * moves the result into built_. AdvisorFor, Error and HardDeals go through Wait, so the first of
 * them to be called may block. A failure travels as text in Built, not as an exception. No lock
 * guards built_ or the lists of hard deals, so one thread should make these calls.
 */
#include "coach/CoachTables.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/Log.h"
#include "variants/VariantCatalogue.h"

namespace vp {

// variant_ is declared before pending_, so it is set when the task takes its copy; Build is static
// and touches no member of this object.
CoachTables::CoachTables(std::string variantName, int threads)
    : variant_(std::move(variantName)),
      pending_(std::async(std::launch::async, &CoachTables::Build, variant_, threads)) {}

// The definition is taken from the paytable on the calling thread, before the task starts, so the
// worker sees only that copy.
CoachTables::CoachTables(const Paytable& paytable, int threads)
    : variant_(paytable.RecordName()),
      pending_(std::async(std::launch::async, &CoachTables::BuildCopy,
                          PaytableDefinition::Of(paytable), threads)) {}

CoachTables::~CoachTables() {
    // Once Wait has taken the result the future is no longer valid, and waiting on it would be
    // undefined.
    if (pending_.valid()) pending_.wait();
}

std::unique_ptr<CoachTables::Built> CoachTables::Build(const std::string& variant, int threads) {
    auto built = std::make_unique<Built>();
    try {
        built->paytable = VariantCatalogue::Create(variant);
        if (!built->paytable) {
            built->error = "no variant \"" + variant + "\" in the catalogue";
            return built;
        }
        BuildAdvisors(*built, threads);
    } catch (const std::exception& e) {
        built->error = e.what();
    }
    return built;
}

std::unique_ptr<CoachTables::Built> CoachTables::BuildCopy(const PaytableDefinition& definition,
                                                           int threads) {
    auto built = std::make_unique<Built>();
    try {
        built->paytable = definition.Build();
        if (!built->paytable) {
            built->error = "the paytable \"" + definition.name + "\" has a row of no known kind";
            return built;
        }
        BuildAdvisors(*built, threads);
    } catch (const std::exception& e) {
        built->error = e.what();
    }
    return built;
}

void CoachTables::BuildAdvisors(Built& built, int threads) {
    // The outcome tables are made once and shared by the five advisors; the advisor for bet 3 sits
    // at index 2.
    const auto tables = std::make_shared<const OutcomeTables>(*built.paytable, threads);
    for (int bet = 1; bet <= 5; ++bet)
        built.advisors[static_cast<std::size_t>(bet - 1)] =
            std::make_unique<HoldAdvisor>(tables, *built.paytable, bet, 1);
}

bool CoachTables::Ready() const {
    // A wait of zero seconds only asks for the state. built_ is tested first because the future is
    // spent after Wait.
    return built_ != nullptr || (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) ==
                                                         std::future_status::ready);
}

CoachTables::Built* CoachTables::Wait() {
    if (!built_ && pending_.valid()) {
        // get() works once, so the result is kept in built_ and a failure is logged this one time;
        // later calls return the same pointer.
        built_ = pending_.get();
        if (!built_->error.empty())
            Log::Error("The coach has no values for " + variant_ + ": " + built_->error);
    }
    return built_.get();
}

const HoldAdvisor* CoachTables::AdvisorFor(int bet) {
    Built* b = Wait();
    // A build that threw part of the way may have filled some advisors, so an error withholds all
    // five.
    if (b == nullptr || !b->error.empty() || bet < 1 || bet > 5) return nullptr;
    return b->advisors[static_cast<std::size_t>(bet - 1)].get();
}

const std::string& CoachTables::Error() {
    static const std::string kNone;
    Built* b = Wait();
    return b != nullptr ? b->error : kNone;
}

const std::vector<std::array<Card, 5>>& CoachTables::HardDeals(int bet, double share) {
    static const std::vector<std::array<Card, 5>> kNone;
    const HoldAdvisor* advisor = AdvisorFor(bet);
    if (advisor == nullptr) return kNone;
    const auto k = static_cast<std::size_t>(bet - 1);
    // The flag, not an empty list, marks the search as done, since a bet may have no hard deals.
    if (hardFound_[k]) return hard_[k];
    hardFound_[k] = true;
    const DeckModel& deck = advisor->Deck();
    for (const DealClass& c : advisor->Tables().DealClasses()) {
        const std::array<std::int64_t, 32> v = advisor->ScaledHoldValues(c.cards);
        // The best value and the best one below it: holds of exactly equal value are both
        // right, so only a value below the best makes a choice that can go wrong.
        std::int64_t best = v[0];
        for (std::size_t m = 1; m < 32; ++m) best = std::max(best, v[m]);
        // -1 means that no value below the best was found, as when all 32 holds are equal; such a
        // deal offers no wrong choice and is skipped.
        std::int64_t second = -1;
        for (std::size_t m = 0; m < 32; ++m)
            if (v[m] < best) second = std::max(second, v[m]);
        if (best <= 0 || second < 0) continue;
        // With a best of 1000 and a share of 0.01, a second of 992 is kept (8 is within 10) and
        // one of 985 is passed over.
        if (static_cast<double>(best - second) > share * static_cast<double>(best)) continue;
        std::array<Card, 5> deal{};
        for (std::size_t i = 0; i < 5; ++i)
            deal[i] = deck.card[static_cast<std::size_t>(c.cards[i])];
        hard_[k].push_back(deal);
    }
    return hard_[k];
}

}  // namespace vp

#pragma once

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "analysis/HoldAdvisor.h"
#include "analysis/PaytableDefinition.h"
#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

// The exact engine's tables for the variant on the table, built once in the background when
// the table opens (a few tens of milliseconds on several cores), so that the values of the
// hand on the table are there before DRAW appears: after that a deal is valued in about a
// microsecond. The build works on a paytable object of its own, so the game's paytable and
// hand detector are never touched from another thread.
class CoachTables {
  public:
    // Starts the build for the catalogue variant of this class or mode name.
    explicit CoachTables(std::string variantName, int threads = 4);
    // Starts the build for a copy of this paytable (a table of the player's own included);
    // VariantName() is its RecordName().
    explicit CoachTables(const Paytable& paytable, int threads = 4);
    // Waits for a build still running.
    ~CoachTables();
    CoachTables(const CoachTables&) = delete;
    CoachTables& operator=(const CoachTables&) = delete;

    const std::string& VariantName() const { return variant_; }
    // The build has ended (well or not); never waits.
    bool Ready() const;
    // The advisor for a bet of 1..5, waiting for the build when it still runs; null when the
    // build failed (Error() says why) or the bet is out of range.
    const HoldAdvisor* AdvisorFor(int bet);
    const std::string& Error();

    // The deals of the variant whose two best holds at this bet are within `share` (0.01 for
    // 1 %) of the best, one deal per class of suit-equivalent deals, found over every class
    // once and kept for the next call.
    const std::vector<std::array<Card, 5>>& HardDeals(int bet, double share = 0.01);

  private:
    struct Built {
        std::unique_ptr<Paytable> paytable;
        std::array<std::unique_ptr<HoldAdvisor>, 5> advisors;
        std::string error;
    };
    static std::unique_ptr<Built> Build(const std::string& variant, int threads);
    static std::unique_ptr<Built> BuildCopy(const PaytableDefinition& definition, int threads);
    static void BuildAdvisors(Built& built, int threads);
    Built* Wait();

    std::string variant_;
    std::future<std::unique_ptr<Built>> pending_;
    std::unique_ptr<Built> built_;
    std::array<std::vector<std::array<Card, 5>>, 5> hard_;
    std::array<bool, 5> hardFound_{};
};

}  // namespace vp

/*
 * Picks holds from tables kept for one paytable at a time. ChooseHolds asks AdvisorFor for the
 * advisor; that compares the paytable's fingerprint with the stored one, rebuilds the tables on a
 * change, and creates the advisor of a bet when it is first needed.
 */
#include "analysis/ExactHoldChooser.h"

#include <stdexcept>

namespace vp {

namespace {

// FNV-1a, over the bytes given.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void Add(std::string_view bytes) {
        // The unsigned cast keeps a negative char from being sign-extended into the upper bits of
        // h.
        for (char c : bytes) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    }
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

std::uint64_t PaytableFingerprint(const Paytable& paytable) {
    Digest d;
    d.Add(paytable.deck ? static_cast<std::int64_t>(paytable.deck->Kind()) : -1);
    d.Add(static_cast<std::int64_t>(paytable.rows.size()));
    for (const PaytableRow& row : paytable.rows) {
        d.Add(row.cc ? row.cc->ClassName() : std::string_view{});
        // All five bets are digested, so one set of tables can serve every bet.
        for (int bet = 1; bet <= 5; ++bet) d.Add(std::int64_t{row.PayForBet(bet)});
    }
    return d.h;
}

const HoldAdvisor& ExactHoldChooser::AdvisorFor(const Paytable& paytable, int bet) {
    if (bet < 1 || bet > 5) throw std::invalid_argument("the bet is 1 to 5 credits");
    const std::uint64_t f = PaytableFingerprint(paytable);
    if (!tables || f != fingerprint) {
        tables = std::make_shared<const OutcomeTables>(paytable, threads);
        // Set only after the tables are built: if building throws, the old tables and fingerprint
        // still match.
        fingerprint = f;
        // These advisors use the old tables. References AdvisorFor returned earlier end here.
        for (auto& a : advisors) a.reset();
    }
    std::unique_ptr<HoldAdvisor>& advisor = advisors[static_cast<std::size_t>(bet - 1)];
    if (!advisor) advisor = std::make_unique<HoldAdvisor>(tables, paytable, bet, threads);
    return *advisor;
}

std::array<bool, 5> ExactHoldChooser::ChooseHolds(const std::array<Card, 5>& dealt,
                                                  const Paytable& paytable, int bet) {
    const int best = AdvisorFor(paytable, bet).BestHold(dealt);
    std::array<bool, 5> held{};
    // A best of 5 (binary 00101) holds positions 0 and 2.
    for (int i = 0; i < 5; ++i) held[static_cast<std::size_t>(i)] = (best >> i) & 1;
    return held;
}

}  // namespace vp

/*
 * Fills in and looks up what a paytable's combinations pay for each bet. Init is meant to complete
 * the pay columns first, since the lookups read them as they stand and treat a zero as no pay.
 * Both questions about a combination go through PayForBet.
 */
#include "cards/Paytable.h"

#include <algorithm>
#include <atomic>

namespace vp {

namespace {

// Handed out once each, from 1 up; paytables may be built on several threads (the analysis).
std::atomic<std::uint64_t> gNextPaytableSerial{1};

}  // namespace

// Relaxed order is enough: the atomic increment alone keeps serials distinct, and no other data is
// published through it.
Paytable::Paytable() : serial(gNextPaytableSerial.fetch_add(1, std::memory_order_relaxed)) {}

PaytableRow::PaytableRow(std::unique_ptr<CardCombination> cc_, int c1, int c2, int c3, int c4,
                         int c5)
    : cc(std::move(cc_)),
      payColumn1(c1),
      payColumn2(c2),
      payColumn3(c3),
      payColumn4(c4),
      payColumn5(c5) {}

int PaytableRow::PayForBet(int bet) const {
    switch (bet) {
        case 1:
            return payColumn1;
        case 2:
            return payColumn2;
        case 3:
            return payColumn3;
        case 4:
            return payColumn4;
        case 5:
            return payColumn5;
        default:
            return 0;
    }
}

void Paytable::Init() {
    for (PaytableRow& row : rows) {
        // Zero means "not given", so a bonus survives: with column 1 at 250, an empty column 5
        // becomes 1250 but a stored 4000 stays.
        if (row.payColumn2 == 0) row.payColumn2 = row.payColumn1 * 2;
        if (row.payColumn3 == 0) row.payColumn3 = row.payColumn1 * 3;
        if (row.payColumn4 == 0) row.payColumn4 = row.payColumn1 * 4;
        if (row.payColumn5 == 0) row.payColumn5 = row.payColumn1 * 5;
    }
}

int Paytable::GetCreditAmountForCombination(const CardCombination& cc, int bet) const {
    for (const PaytableRow& row : rows) {
        // The first row of the same combination answers, even if a later one pays more.
        if (row.cc && row.cc->IsSameCombination(cc)) return row.PayForBet(bet);
    }
    return 0;
}

bool Paytable::IsHighestCreditAmountForBet(const CardCombination& cc, int bet) const {
    int highest = 0;
    for (const PaytableRow& row : rows) highest = std::max(highest, row.PayForBet(bet));
    // Ties count as highest.
    return highest == GetCreditAmountForCombination(cc, bet);
}

}  // namespace vp

#include "cards/HandDetector.h"

namespace vp {

HandDetector& HandDetector::instance() {
    static HandDetector detector;
    return detector;
}

const CCNone& HandDetector::CardCombinationNone() {
    static const CCNone none;
    return none;
}

int HandDetector::FirstMatchingRow() const {
    if (paytable == nullptr) return -1;
    const auto& rows = paytable->rows;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        if (rows[i].cc->isCombination(prepared)) return i;
    }
    return -1;
}

const CardCombination& HandDetector::GetHandCombination(const std::array<Card, 5>& hand) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return CardCombinationNone();
    return *paytable->rows[row].cc;
}

int HandDetector::GetCoinValueForHand(const std::array<int, 5>& hand, int betNumber) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return 0;
    const PaytableRow& r = paytable->rows[row];
    switch (betNumber) {
        case 1:
            return r.payColumn1;
        case 2:
            return r.payColumn2;
        case 3:
            return r.payColumn3;
        case 4:
            return r.payColumn4;
        default:
            return r.payColumn5;
    }
}

std::string HandDetector::GetHandCombinationID(const std::array<Card, 5>& hand) {
    prepared.Prepare(hand);
    const int row = FirstMatchingRow();
    if (row < 0) return CardCombination::NONE;
    return std::string(paytable->rows[row].cc->ClassName());
}

int HandDetector::GetRowIndexForHand(const std::array<int, 5>& hand) {
    prepared.Prepare(hand);
    return FirstMatchingRow();
}

}  // namespace vp

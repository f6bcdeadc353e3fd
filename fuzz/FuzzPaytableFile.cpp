// Paytable files as `vpoker analyze --paytable` reads them: any text is either refused with
// one error line or gives a paytable whose rows the detector walks and whose pays are sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/PaytableFile.h"
#include "cards/HandDetector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vp::PaytableLoad load = vp::ParsePaytableJson(text);
    if (!load.paytable) {
        if (load.error.empty() || load.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const vp::Paytable& p = *load.paytable;
    if (p.rows.empty() || p.rows.size() > static_cast<std::size_t>(vp::kMaxPaytableFileRows))
        std::abort();
    for (const auto& row : p.rows) {
        for (int bet = 1; bet <= 5; ++bet) {
            const int pay = p.GetCreditAmountForCombination(*row.cc, bet);
            if (pay < 0 || pay > vp::kMaxPaytableFilePay) std::abort();
            (void)p.IsHighestCreditAmountForBet(*row.cc, bet);
        }
    }
    // A few hands from the deck, walked through the rows.
    vp::HandDetector detector;
    detector.SetPaytable(&p);
    const auto& cards = p.deck->cards;
    if (cards.size() >= 5) {
        for (std::size_t start = 0; start + 5 <= cards.size(); start += 5) {
            std::array<vp::Card, 5> hand{};
            for (std::size_t i = 0; i < 5; ++i) hand[i] = cards[start + i];
            (void)detector.GetHandCombination(hand);
        }
    }
    return 0;
}

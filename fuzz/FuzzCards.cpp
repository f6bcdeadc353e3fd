// The card and hand notation as `vpoker hand` reads it, in each of the four decks, and the
// detector on every hand that parses: a parse never crashes, a parsed hand prints back to text
// that parses to the same cards, and every variant of its deck names a combination for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cards/CardText.h"
#include "cards/HandDetector.h"
#include "variants/VariantCatalogue.h"

namespace {

bool Same(const std::array<vp::Card, 5>& a, const std::array<vp::Card, 5>& b) {
    for (std::size_t i = 0; i < 5; ++i)
        if (a[i].suit != b[i].suit || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const auto variants = [] {
        std::vector<std::unique_ptr<vp::Paytable>> all;
        for (const auto& d : vp::VariantCatalogue::All())
            all.push_back(vp::VariantCatalogue::Create(d.className));
        return all;
    }();
    // The first byte picks the variant, and with it the deck; the rest is the line.
    const vp::Paytable& paytable = *variants[data[0] % variants.size()];
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)vp::ParseCard(line, *paytable.deck);
    std::array<vp::Card, 5> hand{};
    std::string error;
    if (!vp::ParseHandLine(line, *paytable.deck, hand, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::array<vp::Card, 5> again{};
    if (!vp::ParseHandLine(vp::HandToText(hand), *paytable.deck, again, error) || !Same(hand, again))
        std::abort();

    vp::HandDetector detector;
    detector.SetPaytable(&paytable);
    const vp::CardCombination& cc = detector.GetHandCombination(hand);
    for (int bet = 1; bet <= 5; ++bet)
        if (paytable.GetCreditAmountForCombination(cc, bet) < 0) std::abort();
    return 0;
}

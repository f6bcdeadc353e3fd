/*
 * Runs a practice drill as a cycle: NextWith picks an unlearned deal and remembers its index, and
 * Record then scores that same deal. Each deal carries its own streak, from which Done and Learned
 * are worked out afresh.
 */
#include "coach/CoachDrill.h"

#include <algorithm>

namespace vp {

namespace {

// A suit's position here is its number in a renaming; the order differs from the one decks are
// built in.
constexpr std::array<Suit, 4> kSuits = {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club};

int SuitIndex(Suit s) {
    for (std::size_t i = 0; i < kSuits.size(); ++i)
        if (kSuits[i] == s) return static_cast<int>(i);
    return 0;
}

}  // namespace

Card RenameSuit(const Card& card, const std::array<int, 4>& renaming) {
    if (card.value == Value::Joker || card.value == Value::Nothing) return card;
    const int to = renaming[static_cast<std::size_t>(SuitIndex(card.suit))];
    // The mask keeps the index within the four suits.
    return Card(kSuits[static_cast<std::size_t>(to & 3)], card.value);
}

CoachDrill::CoachDrill(std::string title, std::vector<std::array<Card, 5>> deals)
    : title_(std::move(title)) {
    for (const auto& d : deals) shapes_.push_back({d, 0});
}

bool CoachDrill::Done() const {
    return std::all_of(shapes_.begin(), shapes_.end(),
                       [](const Shape& s) { return s.rightInARow >= kRightInARow; });
}

int CoachDrill::Learned() const {
    return static_cast<int>(std::count_if(shapes_.begin(), shapes_.end(), [](const Shape& s) {
        return s.rightInARow >= kRightInARow;
    }));
}

std::array<Card, 5> CoachDrill::NextWith(const std::array<int, 4>& suitRenaming) {
    const int n = Hands();
    for (int step = 1; step <= n; ++step) {
        // Starting from -1, the first step lands on deal 0. The last step comes back to the
        // current deal, so a sole unlearned one is repeated.
        const int k = (current_ + step) % n;
        if (shapes_[static_cast<std::size_t>(k)].rightInARow < kRightInARow) {
            current_ = k;
            break;
        }
    }
    // With everything learned the index has not moved, and the last deal is given again.
    std::array<Card, 5> deal = shapes_[static_cast<std::size_t>(std::max(current_, 0))].deal;
    for (Card& c : deal) c = RenameSuit(c, suitRenaming);
    return deal;
}

void CoachDrill::Record(bool right) {
    if (current_ < 0 || current_ >= Hands()) return;
    Shape& s = shapes_[static_cast<std::size_t>(current_)];
    // One miss clears the streak, even for a deal already learned.
    s.rightInARow = right ? s.rightInARow + 1 : 0;
}

}  // namespace vp

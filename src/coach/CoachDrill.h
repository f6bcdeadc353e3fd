#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"

namespace vp {

// A practice run on the table: a few deals, each dealt again (its suits renamed, so that the
// hand is recognised by its shape and not remembered card by card) until it has been played
// right twice in a row; then the drill is over. Drill hands stake nothing.
class CoachDrill {
  public:
    static constexpr int kRightInARow = 2;

    // `title` names the drill on the panel ("PRACTISE HARD HANDS").
    CoachDrill(std::string title, std::vector<std::array<Card, 5>> deals);

    const std::string& Title() const { return title_; }
    bool Done() const;
    int Hands() const { return static_cast<int>(shapes_.size()); }
    // Deals learned: played right twice in a row.
    int Learned() const;

    // The next deal to play: the next shape not yet learned, after the one played last, with
    // its four suits renamed by `suitDraw` (a draw of 0..n-1 for n given). The order of the
    // cards is the shape's.
    template <class Draw>
    std::array<Card, 5> Next(Draw&& suitDraw) {
        std::array<int, 4> renaming{0, 1, 2, 3};
        for (int i = 3; i > 0; --i) std::swap(renaming[i], renaming[suitDraw(i + 1)]);
        return NextWith(renaming);
    }
    std::array<Card, 5> NextWith(const std::array<int, 4>& suitRenaming);
    // How the deal dealt last was played.
    void Record(bool right);

  private:
    struct Shape {
        std::array<Card, 5> deal;
        int rightInARow = 0;
    };
    std::string title_;
    std::vector<Shape> shapes_;
    int current_ = -1;
};

// A card with its suit renamed: suit s becomes renaming[s] (Spade 0, Heart 1, Diamond 2,
// Club 3). The joker keeps its suit; a wild two stays a wild two of the new suit.
Card RenameSuit(const Card& card, const std::array<int, 4>& renaming);

}  // namespace vp

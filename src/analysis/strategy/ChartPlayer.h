#pragma once

#include <array>
#include <vector>

#include "analysis/DeckModel.h"
#include "analysis/strategy/ChartLine.h"
#include "cards/Card.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"

namespace vp {

// Plays a chart on a dealt hand as a person would: every hold's type, the first line one of
// them fits, and of the holds that fit it the one the line prefers.
//
//     ChartPlayer player(paytable, lines);
//     ChartPlayer::Choice c = player.Choose(dealt);   // c.line, c.hold (bit i = position i)
//
// The same choice as the chart's evaluation makes for the deal's class. The paytable must
// outlive the player; one player serves one thread.
class ChartPlayer {
  public:
    ChartPlayer(const Paytable& paytable, std::vector<ChartLine> lines);

    struct Choice {
        int line = 0;  // index of the line, Lines().size() when none fits (the draw of five)
        int hold = 0;  // mask over the dealt positions
    };
    // Throws std::invalid_argument for a deal that is not five different cards of the deck.
    Choice Choose(const std::array<Card, 5>& dealt);
    // The first line this hold of the deal (a mask over the dealt positions) fits: Lines().size()
    // for drawing five when no line names it, -1 when no line takes the hold at all. Throws as
    // Choose does.
    int LineOfHold(const std::array<Card, 5>& dealt, int hold);

    const std::vector<ChartLine>& Lines() const { return lines; }
    const HoldVocabulary& Vocabulary() const { return vocabulary; }

  private:
    // Every hold's type; the deal's cards as the tie order reads them.
    DealCards TypesOf(const std::array<Card, 5>& dealt, std::array<HoldType, 32>& types);

    const Paytable& paytable;
    HoldVocabulary vocabulary;
    DeckModel deck;
    std::vector<ChartLine> lines;
    bool ordered = false;
    HandDetector detector;
};

}  // namespace vp

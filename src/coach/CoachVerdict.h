#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vp {

// What the coach found of one drawn hand, in credits at the bet on the table. Masks: bit i set
// = the card at position i of the deal (0..4, dealt order) kept, as the exact engine counts
// them. A hold whose value equals the best one is right, whichever cards it keeps.
struct CoachVerdict {
    int heldMask = 0;
    int bestMask = 0;
    double heldEV = 0.0;
    double bestEV = 0.0;
    // The warning came up before this draw (the player went on with DRAW ANYWAY, or changed
    // the hold and drew then). A heeded warning whose new hold is right is not a mistake here;
    // the flag lets a reader count it either way.
    bool warned = false;
    // A practice hand: nothing was staked or paid.
    bool drill = false;

    bool Mistake() const { return heldEV < bestEV && heldMask != bestMask; }
    double Cost() const { return Mistake() ? bestEV - heldEV : 0.0; }
};

// The verdicts as they are made, one per drawn hand, for whoever wants them (the hand history,
// statistics). A verdict is published when DRAW is made, before the final cards are paid, so
// that a reader can store it with the payout that follows.
class CoachVerdictFeed {
  public:
    using Listener = std::function<void(const CoachVerdict&)>;

    // Keep the returned token for as long as the listener should hear; dropping it ends the
    // subscription.
    [[nodiscard]] std::shared_ptr<void> Subscribe(Listener listener);
    void Publish(const CoachVerdict& verdict);
    std::size_t Listeners() const;

  private:
    struct Entry {
        std::weak_ptr<void> token;
        Listener listener;
    };
    std::vector<Entry> entries_;
};

}  // namespace vp

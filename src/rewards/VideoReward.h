#pragma once

#include <cstdint>
#include <string_view>

#include "engine/AtomicEvent.h"
#include "engine/Component.h"

namespace vp {

// Pays the rewarded videos. The shop asks for a video, but a granted reward is the player's,
// whatever became of the popup that asked: the ad network may grant it after the video has
// closed, when the player may have closed the shop or left its screen. This object outlives
// screen loads and hears every finished video for the rest of the run: it pays the 50 coins and
// stores them, then lets the shop on screen announce them, or else plays the reward sound and
// refreshes the cash of the screen shown (CashDisplay). At every end of a video, finished or
// not, it gives the ambient loop back.
class VideoReward : public Component {
  public:
    static constexpr std::string_view OBJECT_NAME = "VideoReward";
    static constexpr std::int64_t COINS_PER_VIDEO = 50;

    // The keeper of the running game, made on first use.
    static VideoReward& Ensure();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnFinished();
    void OnAborted();

    bool subscribed_ = false;
    AtomicEvent<>::Token finishedToken_ = 0;
    AtomicEvent<>::Token abortedToken_ = 0;
};

}  // namespace vp

// Where the strategy trainer meets the round. The deal starts the search (when the player
// switched the trainer on), the draw asks for the feedback, and every deal and double-up start
// hides the panel. The search and the panel fill these in.
#include "engine/Element.h"
#include "game/GameCore.h"

namespace vp {

void GameCore::StartTrainerRun() {
    // The search runs on copies of `deck` (the 47 or 48 cards left) and `hand`.
    isWaitingForTrainer = false;
}

void GameCore::ShowTrainerFeedback() {}

void GameCore::HideTrainerPanel() {
    if (uiTrainer != nullptr) uiTrainer->SetActive(false);
}

}  // namespace vp

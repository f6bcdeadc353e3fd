#pragma once

#include "engine/Component.h"

namespace vp {

class Element;

// The first screen: once per run it sets up the preferences, starts the ambient loop and counts
// the launch; on the very first launch of an install it goes straight on to the mode selection
// screen. Otherwise it waits for the start button. The back key (after half a second) sends
// the app to the background.
class StartScreen : public Component {
  public:
    // True until the start screen has started once in this run.
    static inline bool firstStart = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartButtonPressed();
    void MoreGamesButtonPressed();

    // A new run (tests and scripted restarts).
    static void ResetForTesting() { firstStart = true; }

  private:
    Element* splashImage = nullptr;
    float timeCounter = 0.0f;
};

}  // namespace vp

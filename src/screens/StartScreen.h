#pragma once

#include "engine/Component.h"
#include "engine/ContextField.h"
#include "engine/ElementRef.h"

namespace vp {

class Element;

// The first screen: once per run it sets up the preferences, starts the ambient loop and counts
// the launch; on the very first launch of an install it goes straight on to the mode selection
// screen. Otherwise it waits for the start button. The back key (after half a second) sends
// the app to the background, as a phone does; a desktop has no background for a game to go
// to, and where the screen holds a "QuitPopup" the back key asks "QUIT?" instead (QUIT ends
// the run, CANCEL or the back key again stays).
class StartScreen : public Component {
  public:
  private:
    static bool& FirstStartSlot();

  public:
    // True until the start screen has started once in this run (the engine context).
    static inline ContextField<&StartScreen::FirstStartSlot> firstStart;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartButtonPressed();
    void MoreGamesButtonPressed();
    void QuitButtonPressed();
    void CancelQuitButtonPressed();

  private:
    ElementRef splashImage{*this, "", "splash", RefScope::Screen, RefNeed::Optional};
    // May be absent: the back key then goes to the background.
    ElementRef quitPopup{*this, "", "QuitPopup", RefScope::Screen, RefNeed::Optional};
    float timeCounter = 0.0f;
};

}  // namespace vp

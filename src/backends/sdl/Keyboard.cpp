#include "backends/sdl/Keyboard.h"

#include "engine/Engine.h"
#include "engine/Input.h"

namespace vp::sdl {

KeyAction ActionForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyAction::DealDraw;
        case SDLK_b:
            return KeyAction::BetOne;
        case SDLK_m:
            return KeyAction::BetMax;
        case SDLK_1:
        case SDLK_KP_1:
            return KeyAction::Hold1;
        case SDLK_2:
        case SDLK_KP_2:
            return KeyAction::Hold2;
        case SDLK_3:
        case SDLK_KP_3:
            return KeyAction::Hold3;
        case SDLK_4:
        case SDLK_KP_4:
            return KeyAction::Hold4;
        case SDLK_5:
        case SDLK_KP_5:
            return KeyAction::Hold5;
        default:
            return KeyAction::None;
    }
}

NavKey NavKeyForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return NavKey::Up;
        case SDLK_DOWN:
            return NavKey::Down;
        case SDLK_PAGEUP:
            return NavKey::PageUp;
        case SDLK_PAGEDOWN:
            return NavKey::PageDown;
        case SDLK_HOME:
            return NavKey::Home;
        case SDLK_END:
            return NavKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return NavKey::Enter;
        case SDLK_BACKSPACE:
            return NavKey::Backspace;
        default:
            return NavKey::Count;
    }
}

std::string_view TargetOf(KeyAction action) {
    switch (action) {
        case KeyAction::DealDraw:
            return "DealButton";
        case KeyAction::BetOne:
            return "Bet1Button";
        case KeyAction::BetMax:
            return "Bet5Button";
        case KeyAction::Hold1:
            return "Card1";
        case KeyAction::Hold2:
            return "Card2";
        case KeyAction::Hold3:
            return "Card3";
        case KeyAction::Hold4:
            return "Card4";
        case KeyAction::Hold5:
            return "Card5";
        case KeyAction::None:
            break;
    }
    return {};
}

std::string PressForKey(Engine& engine, KeyAction action) {
    std::string_view name = TargetOf(action);
    // A popup asking before the draw takes Enter as its yes.
    if (action == KeyAction::DealDraw) {
        if (const Element* yes = engine.Find("DrawAnywayButton");
            yes != nullptr && yes->ActiveInHierarchy())
            name = "DrawAnywayButton";
    }
    if (name.empty()) return "no action on this key";
    Element* e = engine.Find(name);
    if (e == nullptr) return std::string("no ").append(name).append(" on this screen");
    if (!e->ActiveInHierarchy()) return std::string(name).append(" is hidden");
    const ElementKind k = e->Kind();
    if ((k == ElementKind::Button || k == ElementKind::Toggle || k == ElementKind::ChoiceList) &&
        !e->Interactable())
        return std::string(name).append(" is not interactable");
    const Element* hit = engine.HitTest(e->WorldRect().Center());
    if (hit != nullptr && !hit->IsChildOf(*e) && !e->IsChildOf(*hit))
        return std::string(name).append(" is covered by ").append(hit->Describe());
    Input::PointerDownOn(*e);
    Input::PointerUpOn(*e);
    return {};
}

}  // namespace vp::sdl

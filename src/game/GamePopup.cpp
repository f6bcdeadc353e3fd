/*
 * Finds the popup component by casting over the element's components, and switches the bare
 * element on or off when there is none.
 */
#include "game/GamePopup.h"

#include "engine/Component.h"
#include "engine/Element.h"

namespace vp {

namespace {
GamePopup* PopupOn(Element& element) {
    for (std::size_t i = 0; i < element.ComponentCount(); ++i)
        if (auto* popup = dynamic_cast<GamePopup*>(&element.ComponentAt(i))) return popup;
    return nullptr;
}
}  // namespace

void ShowGamePopup(Element& popup, std::function<void()> cashRefresh) {
    if (GamePopup* p = PopupOn(popup)) {
        p->ShowPopup(std::move(cashRefresh));
    } else {
        // No component means nobody to run cashRefresh, so it is dropped here.
        popup.SetActive(true);
    }
}

void HideGamePopup(Element& popup) {
    if (GamePopup* p = PopupOn(popup)) {
        p->HidePopup();
    } else {
        popup.SetActive(false);
    }
}

}  // namespace vp

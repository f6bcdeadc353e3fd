/*
 * Derives a dot's two opposite looks from one flag and turns a press into a page move on the
 * linked scroll view.
 */
#include "screens/SimpleToggle.h"

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "screens/PageScrollView.h"

namespace vp {

VP_REGISTER_COMPONENT(SimpleToggle);

void SimpleToggle::Configure(const nlohmann::json& fields) {
    pageID = ReadInt(fields, "pageID", pageID);
    isOn = ReadBool(fields, "isOn", isOn);
}

void SimpleToggle::Awake() {
    RegisterHandler("TogglePressed", [this] { TogglePressed(); });
}

void SimpleToggle::Start() {
    Apply();
}

void SimpleToggle::toggle(bool onoff) {
    isOn = onoff;
    Apply();
}

// A press leaves isOn and the looks as they are; the dot changes only when toggle() is called.
// Without a scroll view the press has no effect.
void SimpleToggle::TogglePressed() {
    if (isOn) return;
    if (pageScrollView_ != nullptr) pageScrollView_->MoveToPage(pageID);
}

void SimpleToggle::Apply() {
    if (onObject_ != nullptr) onObject_->SetActive(isOn);
    if (offObject_ != nullptr) offObject_->SetActive(!isOn);
}

}  // namespace vp

#include "screens/SimpleToggle.h"

#include <stdexcept>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "screens/PageScrollView.h"

namespace vp {

VP_REGISTER_COMPONENT(SimpleToggle);

void SimpleToggle::Configure(const nlohmann::json& fields) {
    pageID = ReadInt(fields, "pageID", pageID);
    scrollViewPath_ = ReadString(fields, "pageScrollView", scrollViewPath_);
    onPath_ = ReadString(fields, "onObject", onPath_);
    offPath_ = ReadString(fields, "offObject", offPath_);
    isOn = ReadBool(fields, "isOn", isOn);
}

void SimpleToggle::Awake() {
    RegisterHandler("TogglePressed", [this] { TogglePressed(); });
}

void SimpleToggle::Start() {
    onObject_ = &element().Get(onPath_);
    offObject_ = &element().Get(offPath_);
    if (!scrollViewPath_.empty()) {
        pageScrollView_ = Need(scrollViewPath_).GetComponent<PageScrollView>();
        if (pageScrollView_ == nullptr)
            throw std::runtime_error(Describe() + ": \"" + scrollViewPath_ +
                                     "\" has no PageScrollView");
    }
    Apply();
}

void SimpleToggle::toggle(bool onoff) {
    isOn = onoff;
    Apply();
}

void SimpleToggle::TogglePressed() {
    if (isOn) return;
    if (pageScrollView_ != nullptr) pageScrollView_->MoveToPage(pageID);
}

void SimpleToggle::Apply() {
    if (onObject_ != nullptr) onObject_->SetActive(isOn);
    if (offObject_ != nullptr) offObject_->SetActive(!isOn);
}

}  // namespace vp

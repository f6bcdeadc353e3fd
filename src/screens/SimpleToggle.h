#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "screens/PageScrollView.h"

namespace vp {

// A page indicator dot: shows its "on" or its "off" look; pressed while off it asks its
// scroll view to move to its page. Fields: {"pageID": 0, "pageScrollView": "Pages",
// "onObject": "On", "offObject": "Off", "isOn": true}.
class SimpleToggle : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;

    void toggle(bool onoff);
    void TogglePressed();

    int pageID = 0;
    bool isOn = true;

  private:
    void Apply();

    ElementRef onObject_{*this, "onObject", "On", RefScope::Below};
    ElementRef offObject_{*this, "offObject", "Off", RefScope::Below};
    ComponentRef<PageScrollView> pageScrollView_{
        *this, "pageScrollView", "", RefScope::Screen, RefNeed::WhenGiven, "has no PageScrollView"};
};

}  // namespace vp

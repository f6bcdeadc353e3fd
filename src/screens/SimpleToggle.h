#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"

namespace vp {

class PageScrollView;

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

    std::string scrollViewPath_;
    std::string onPath_ = "On";
    std::string offPath_ = "Off";
    PageScrollView* pageScrollView_ = nullptr;
    Element* onObject_ = nullptr;
    Element* offObject_ = nullptr;
};

}  // namespace vp

#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vp {

class Element;

// A thin strip along the bottom of every screen while this run's progress cannot be saved (the
// preference store's file cannot be written: a full or read-only disk, another program holding
// it, ...): "Progress cannot be saved: the disk is full." The game plays on in memory meanwhile.
// It sits on a surviving object of its own, stretched over the whole layout, and shows
// StoreProblemBanner/Strip/Text; it never takes a touch from the screen below.
class StoreProblemBanner : public Component {
  public:
    static constexpr std::string_view OBJECT_NAME = "StoreProblemBanner";

    // The banner's line for a problem as the store gives it.
    static std::string TextFor(std::string_view problem);

    void Awake() override;
    void Update() override;

  private:
    void Build();

    Element* strip_ = nullptr;
    Element* text_ = nullptr;
    std::string shown_;
};

}  // namespace vp

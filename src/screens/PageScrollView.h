#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"

namespace vp {

// A horizontal row of pages of which one is shown: moving to a page slides the content so
// that page fills the view. Fields: {"content": "Content", "pageWidth": 720}.
class PageScrollView : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;

    void MoveToPage(int page);
    int CurrentPage() const { return currentPage_; }

  private:
    float pageWidth_ = 720.0f;
    ElementRef content_{*this, "content", "Content", RefScope::Below};
    int currentPage_ = 0;
};

}  // namespace vp

#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"

namespace vp {

// A horizontal row of pages of which one is shown: moving to a page slides the content so
// that page fills the view. Fields: {"content": "Content", "pageWidth": 720}.
class PageScrollView : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Start() override;

    void MoveToPage(int page);
    int CurrentPage() const { return currentPage_; }

  private:
    std::string contentPath_ = "Content";
    float pageWidth_ = 720.0f;
    Element* content_ = nullptr;
    int currentPage_ = 0;
};

}  // namespace vp

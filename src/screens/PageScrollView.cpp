#include "screens/PageScrollView.h"

#include "engine/Element.h"
#include "engine/FieldReaders.h"

namespace vp {

VP_REGISTER_COMPONENT(PageScrollView);

void PageScrollView::Configure(const nlohmann::json& fields) {
    pageWidth_ = ReadFloat(fields, "pageWidth", pageWidth_);
}

void PageScrollView::MoveToPage(int page) {
    currentPage_ = page;
    // Moved before it has started (the page dots start first): its content is found now.
    BindReferences();
    content_->rect.anchoredPosition.x = -pageWidth_ * static_cast<float>(page);
}

}  // namespace vp

#include "screens/PageScrollView.h"

#include "engine/Element.h"
#include "engine/FieldReaders.h"

namespace vp {

VP_REGISTER_COMPONENT(PageScrollView);

void PageScrollView::Configure(const nlohmann::json& fields) {
    contentPath_ = ReadString(fields, "content", contentPath_);
    pageWidth_ = ReadFloat(fields, "pageWidth", pageWidth_);
}

void PageScrollView::Start() {
    content_ = &element().Get(contentPath_);
}

void PageScrollView::MoveToPage(int page) {
    currentPage_ = page;
    if (content_ == nullptr) content_ = element().Find(contentPath_);
    if (content_ != nullptr)
        content_->rect.anchoredPosition.x = -pageWidth_ * static_cast<float>(page);
}

}  // namespace vp

#pragma once

#include <string>
#include <string_view>

namespace vp {

// Form-URL escaping with "%20" for a space, as mail programs want it in a mailto link.
std::string MyEscapeURL(std::string_view text);

// The feedback mail link: "mailto:" + address + "?subject=" + escaped subject + "&body=",
// the subject being the game name + " Feedback" and the body empty.
std::string FeedbackMailLink(std::string_view address, std::string_view gameName);

// The cross-promotion button's tracker: the impression request each screen sends on arrival
// (fire-and-forget; its answer is only logged) and the click-through link the button opens.
// Both links are settings; when one is not set nothing is sent or opened and one line says so.
class CrossPromotion {
  public:
    static void SendImpression();
    static bool OpenClickThrough();
};

}  // namespace vp

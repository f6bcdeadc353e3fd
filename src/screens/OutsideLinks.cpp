/*
 * Builds percent-escaped mail links and uses the two cross-promotion links, which are looked up in
 * the current online settings at each call.
 */
#include "screens/OutsideLinks.h"

#include "base/FormUrl.h"
#include "engine/Log.h"
#include "services/Http.h"
#include "services/OnlineSettings.h"
#include "services/Services.h"
#include "services/UrlOpener.h"

namespace vp {

// The form encoder writes a space as "+", so each "+" in its output stands for a space: "a b+c"
// becomes "a+b%2Bc" there and "a%20b%2Bc" here.
std::string MyEscapeURL(std::string_view text) {
    const std::string escaped = FormUrlEncode(text);
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '+') {
            out += "%20";  // a real "+" is already "%2B"
        } else {
            out += c;
        }
    }
    return out;
}

std::string FeedbackMailLink(std::string_view address, std::string_view gameName) {
    return "mailto:" + std::string(address) +
           "?subject=" + MyEscapeURL(std::string(gameName) + " Feedback") +
           "&body=" + MyEscapeURL("");
}

void CrossPromotion::SendImpression() {
    const std::string& url = OnlineSettings::Current().crossPromotionImpressionUrl;
    if (url.empty()) {
        Log::Info("Cross-promotion impression not sent: no impression link is configured");
        return;
    }
    // The callback captures nothing, so the answer may arrive after the screen that asked has
    // gone.
    services::Get<services::Http>().Get(url, [](const HttpResult& result) {
        if (result.ok) {
            Log::Info("Cross-promotion impression sent");
        } else {
            Log::Info("Cross-promotion impression failed: " + result.error);
        }
    });
}

bool CrossPromotion::OpenClickThrough() {
    const std::string& url = OnlineSettings::Current().crossPromotionClickUrl;
    if (url.empty()) {
        Log::Info("Cross-promotion link not opened: no click-through link is configured");
        return false;
    }
    // False can mean an unset link or an opener that reported failure; only the unset link is
    // logged here.
    return services::Get<services::UrlOpener>().Open(url);
}

}  // namespace vp

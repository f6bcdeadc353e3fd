#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "services/Http.h"

namespace vp {

// A blocking HTTP GET over libcurl. Only https URLs (certificates and host names verified),
// and plain http to loopback when the settings allow it; redirects are not followed; no
// cookies, no proxy credentials, nothing from the shell. Never throws.
class HttpClient {
  public:
    static constexpr std::size_t kMaxBody = 1024 * 1024;

    // cancel, when given, is polled during the transfer; once true the request ends with the
    // error "cancelled".
    static HttpResult Get(const std::string& url, const HttpSettings& settings,
                          const std::atomic<bool>* cancel = nullptr);

    // Whether Get would try this URL: "" when it may, else the reason (without the query).
    static std::string CheckUrl(const std::string& url, const HttpSettings& settings);

    // The URL without its query and fragment, for log lines (a query may carry personal data).
    static std::string WithoutQuery(std::string_view url);
};

}  // namespace vp

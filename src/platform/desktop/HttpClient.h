#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace vp {

// How the HTTP client may reach the network.
struct HttpSettings {
    long connectTimeoutSeconds = 10;  // to resolve and connect (and the TLS handshake)
    long totalTimeoutSeconds = 30;    // the whole request
    // Plain http is refused, except to a loopback host (localhost, 127.0.0.0/8, ::1) while this
    // is on: local test servers and development stats servers.
    bool allowPlainHttpToLoopback = false;
};

struct HttpResult {
    bool ok = false;    // a response arrived and its status is below 400
    long status = 0;    // the HTTP status; 0 when no response arrived
    std::string error;  // why it failed, "" when ok; never holds the URL's query
    std::string body;   // at most kMaxBody bytes
};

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

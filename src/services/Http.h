#pragma once

#include <functional>
#include <string>

namespace vp {

// How HTTP requests may reach the network.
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
    std::string body;   // at most a megabyte
};

namespace services {

// Fire-and-forget GET requests. A completion runs on the main thread, on a later frame, also
// for a URL that is refused at once: a caller never sees its callback inside the call that
// started the request.
class Http {
  public:
    static constexpr const char* kName = "HTTP";
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~Http() = default;
    // Starts a GET. onComplete may be empty.
    virtual void Get(const std::string& url, Completion onComplete) = 0;
};

}  // namespace services
}  // namespace vp

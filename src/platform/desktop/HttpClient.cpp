/*
 * Performs one blocking GET with libcurl and reports the outcome as a value. Get first passes the
 * URL through CheckUrl, then sets up a handle whose callbacks collect the body up to a limit and
 * poll the cancel flag, and finally turns libcurl's code and the HTTP status into a single error
 * text or ok. No handle outlives a call, so calls on several threads share only the one-time
 * library initialisation.
 */
#include "platform/desktop/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <mutex>

#include "base/AsciiCase.h"

namespace vp {

namespace {

// call_once lets several worker threads arrive here together: one initialises libcurl and the
// others wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringFree {
    void operator()(char* s) const { curl_free(s); }
};

// Returns an empty string for a part the URL lacks. The text belongs to libcurl, so it is copied
// before the owner frees it with curl_free.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return {};
    const std::unique_ptr<char, CurlStringFree> owned(raw);
    return raw;
}

bool IsLoopbackHost(const std::string& host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8 in dotted form.
    if (h.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : h) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

struct BodySink {
    std::string* body;
    bool tooLarge = false;
};

// Takes a chunk whole or not at all. With 1,048,000 bytes kept, a chunk of 1,000 would make
// 1,049,000, above the limit of 1,048,576, so it is refused; a body of exactly the limit fits.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > HttpClient::kMaxBody) {
        sink->tooLarge = true;
        return 0;  // the transfer ends with a write error
    }
    sink->body->append(data, n);
    return n;
}

// A non-zero return makes libcurl abort the transfer. Without a flag the request runs to its end
// or its timeout.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

}  // namespace

std::string HttpClient::WithoutQuery(std::string_view url) {
    const auto cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

std::string HttpClient::CheckUrl(const std::string& url, const HttpSettings& settings) {
    GlobalInit();
    const std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    if (!parsed) return "out of memory";
    // With flags 0 libcurl guesses no scheme, so "example.com/x" is refused at this step.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return "not a valid URL: " + WithoutQuery(url);
    }
    const std::string scheme = Lower(UrlPart(parsed.get(), CURLUPART_SCHEME));
    const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
    if (host.empty()) return "no host in URL: " + WithoutQuery(url);
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (settings.allowPlainHttpToLoopback && IsLoopbackHost(host)) return {};
        return "plain http is refused (https is required): " + WithoutQuery(url);
    }
    return "scheme \"" + scheme + "\" is not allowed: " + WithoutQuery(url);
}

HttpResult HttpClient::Get(const std::string& url, const HttpSettings& settings,
                           const std::atomic<bool>* cancel) {
    HttpResult result;
    result.error = CheckUrl(url, settings);
    if (!result.error.empty()) return result;

    const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        result.error = "cannot start an HTTP request";
        return result;
    }
    std::array<char, CURL_ERROR_SIZE> errorText{};
    BodySink sink{&result.body};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A followed redirect would reach a URL that CheckUrl has not seen, for example one with plain
    // http.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // safe on worker threads
    // libcurl reads a timeout of 0 as its default or as no limit, so a setting of 0 or less
    // becomes 1 second.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::max(1L, settings.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, std::max(1L, settings.totalTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "vpoker/1.0");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // libcurl calls the progress function only with NOPROGRESS off; without this line cancelling
    // would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, cancel);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    // The specific causes come first: an oversized body also ends with a libcurl write error,
    // whose general text would otherwise hide the reason.
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else if (sink.tooLarge) {
        result.error = "response too large";
    } else if (code != CURLE_OK) {
        result.error =
            errorText[0] != '\0' ? std::string(errorText.data()) : curl_easy_strerror(code);
    } else if (result.status >= 400) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        // Any status below 400 arrives here, so an unfollowed 302 counts as ok.
        result.ok = true;
    }
    return result;
}

}  // namespace vp

/*
 * Gives tests a real HTTP peer on the loopback interface, plus a helper that takes query strings
 * apart. The constructor opens the listening socket and starts one thread, which takes connections
 * one at a time, records the request target, then replies or holds the socket open. The test's
 * thread reads the targets under a mutex and can wait for their number to reach a count.
 * Destruction ends the thread before closing the sockets.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vp::test {

// A tiny HTTP server on 127.0.0.1 for tests: it records the request target of every GET and
// answers with a fixed status, or, when stalled, reads the request and never answers.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(int status = 200, bool stall = false)
        : status_(status), stall_(stall) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so servers running side by side do not collide;
        // getsockname below reads back the chosen number.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last because Run uses fd_ at once; the members declared after thread_ are
        // already built when the constructor body runs.
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        // An idle Run notices stop_ within about 20 ms, one still reading a request takes longer.
        // Only after the join can stalled_ be read without a lock.
        thread_.join();
        for (int c : stalled_) ::close(c);
        ::close(fd_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The request targets ("/path?query") received so far.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (Targets().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, for a request that arrived during the final sleep.
        return Targets().size() >= n;
    }

  private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            // The header may arrive in pieces, so reading goes on to the blank line; two seconds
            // of silence or a closed connection ends it early.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 2000) <= 0) break;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // "GET <target> HTTP/1.1"
            const auto sp1 = request.find(' ');
            // For "GET /a?b=1 HTTP/1.1" sp1 is 3 and sp2 is 10, so the target is the 6 characters
            // from index 4.
            const auto sp2 = request.find(' ', sp1 + 1);
            if (sp1 != std::string::npos && sp2 != std::string::npos) {
                std::lock_guard lock(mutex_);
                targets_.push_back(request.substr(sp1 + 1, sp2 - sp1 - 1));
            }
            if (stall_) {
                // Kept open so that the client sees neither a reply nor a close until the
                // destructor runs.
                stalled_.push_back(c);
                continue;
            }
            const std::string body = "ok";
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                                      " Status\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    int status_;
    bool stall_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::vector<int> stalled_;
};

// Splits "a=1&b=2" into its pairs in order, undoing form-URL encoding.
inline std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& query) {
    auto decode = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // With <= an empty last part still counts: "a=1&" gives ("a", "1") and ("", ""), and an empty
    // query gives one empty pair.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        const auto eq = part.find('=');
        pairs.emplace_back(decode(part.substr(0, eq)),
                           eq == std::string::npos ? std::string() : decode(part.substr(eq + 1)));
        start = end + 1;
    }
    return pairs;
}

}  // namespace vp::test

// The HTTP client checks the server's certificate: a TLS server on the loopback with a
// self-signed certificate (made here with the openssl tool) is refused at the handshake, and
// one whose certificate names another host as well, even when the client is told to trust it
// through the usual environment variables.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/desktop/HttpClient.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// An openssl s_server answering on the loopback with this certificate, for the test's life.
class TlsServer {
  public:
    TlsServer(const test::TempDir& dir, const std::string& name, const std::string& subject)
        : port_(FreePort()) {
        const std::string key = (dir.Path() / (name + ".key")).string();
        const std::string cert = (dir.Path() / (name + ".pem")).string();
        made_ = test::RunCommand(
                    "openssl req -x509 -newkey ec -pkeyopt "
                    "ec_paramgen_curve:prime256v1 -nodes -days 1 -subj '" +
                    subject + "' -keyout '" + key + "' -out '" + cert +
                    "' >/dev/null 2>&1 && echo made")
                    .out == "made\n";
        cert_ = cert;
        if (!made_) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string accept = "127.0.0.1:" + std::to_string(port_);
            ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                     "-cert", cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !Accepts(port_); ++i) std::this_thread::sleep_for(10ms);
    }
    ~TlsServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    bool Up() const { return made_ && pid_ > 0 && Accepts(port_); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& Certificate() const { return cert_; }

  private:
    int port_;
    bool made_ = false;
    pid_t pid_ = -1;
    std::string cert_;
};

TEST(Certificates, ASelfSignedServerIsRefusedAtTheHandshake) {
    test::TempDir dir;
    TlsServer server(dir, "self", "/CN=127.0.0.1");
    ASSERT_TRUE(server.Up());
    // The server itself answers whoever trusts its certificate.
    const test::CommandResult trusting =
        test::RunCommand("curl -s -o /dev/null -w '%{http_code}' --cacert '" +
                         server.Certificate() + "' " + server.Url());
    EXPECT_EQ(trusting.out, "200");

    HttpSettings settings;
    settings.connectTimeoutSeconds = 5;
    settings.totalTimeoutSeconds = 10;
    const HttpResult r = HttpClient::Get(server.Url() + "ferrowGames.php?sig=x", settings);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("sig=x"), std::string::npos) << r.error;
}

TEST(Certificates, ATrustedCertificateForAnotherHostIsRefusedToo) {
    test::TempDir dir;
    TlsServer server(dir, "other", "/CN=stats.example.com");
    ASSERT_TRUE(server.Up());
    // Even with the certificate put in the trust store libcurl reads from the environment, the
    // name it carries is not the host asked for.
    test::ScopedEnv bundle("CURL_CA_BUNDLE", server.Certificate().c_str());
    test::ScopedEnv ssl("SSL_CERT_FILE", server.Certificate().c_str());
    HttpSettings settings;
    settings.connectTimeoutSeconds = 5;
    settings.totalTimeoutSeconds = 10;
    const HttpResult r = HttpClient::Get(server.Url(), settings);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0) << r.error;
}

}  // namespace
}  // namespace vp

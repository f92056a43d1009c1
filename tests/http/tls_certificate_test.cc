#include "http/tls_certificate.h"

#include <array>
#include <memory>
#include <string>

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <gtest/gtest.h>

#include "base/configuration_error.h"
#include "http/http_host.h"
#include "http/https_redirect.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"
#include "support/write_file.h"

namespace orlune::testing {
namespace {

struct Pair {
  const char *Certificate, *Key;
};

constexpr Pair kA{R"(-----BEGIN CERTIFICATE-----
MIIBgDCCASWgAwIBAgIUXJLAZQwV6BJuHc+PywUGNCxaqvQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJYS5leGFtcGxlMCAXDTI2MTEyMzE2MDM1OFoYDzIxMjYxMDMw
MTYwMzU4WjAUMRIwEAYDVQQDDAlhLmV4YW1wbGUwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQvUz0znt2EUbdvJBpiYLMFk0YEwExaRs5zwIvWRDtcs9Uh/rfB1aQD
d1YUdRwdZt42eeIkUf6puX+SNB5EbeGEo1MwUTAdBgNVHQ4EFgQUllMHGqv9TKlE
QyYzwdVFEpznzDkwHwYDVR0jBBgwFoAUllMHGqv9TKlEQyYzwdVFEpznzDkwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEA03fB2rcaj6yYmMd9Gcn9
SGIm7XizmG4vo81oEQVtRHECIQDmkKRo/qHM8MHhG4gDV5JdRvdo2sP2Uxd1Ca68
EZ+Cyg==
-----END CERTIFICATE-----
)",
                  R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgw+fvW1yuhb+8lWgw
/ucWanC/3aXnaE6/YnYN5Prv8ZOhRANCAAQvUz0znt2EUbdvJBpiYLMFk0YEwExa
Rs5zwIvWRDtcs9Uh/rfB1aQDd1YUdRwdZt42eeIkUf6puX+SNB5EbeGE
-----END PRIVATE KEY-----
)"};
constexpr Pair kB{R"(-----BEGIN CERTIFICATE-----
MIIBgDCCASWgAwIBAgIUSMeGaPFtcquiMkspqfTKG3EVTwswCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJYi5leGFtcGxlMCAXDTI2MTEyMzE2MDM1OFoYDzIxMjYxMDMw
MTYwMzU4WjAUMRIwEAYDVQQDDAliLmV4YW1wbGUwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQhHWLpraww3TyPJ2F7Q6mcjqtLEsrLrkarx3PoepKIb/RJVGU18eTl
w+2rPU7FhRgnXXqrNcfhZP8qeoaTj38Jo1MwUTAdBgNVHQ4EFgQUwThIA68jSHwp
rhjdKR2kTF54lXwwHwYDVR0jBBgwFoAUwThIA68jSHwprhjdKR2kTF54lXwwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEAoDovoYD4wgHLEnMu05W8
vjlERXfRwaaSBA9vO5QVe5YCIQCxXvaFGXjSx/P+XZ8TpRbRZS1AQ2EuXtXQKClF
4CYUuw==
-----END CERTIFICATE-----
)",
                  R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgW/fcbVEMHKsqc5I/
wLHmOdNa5MHb8GULVEcKv0t8mU6hRANCAAQhHWLpraww3TyPJ2F7Q6mcjqtLEsrL
rkarx3PoepKIb/RJVGU18eTlw+2rPU7FhRgnXXqrNcfhZP8qeoaTj38J
-----END PRIVATE KEY-----
)"};

/// A client that takes any certificate.
class TlsClient {
 public:
  explicit TlsClient(std::string_view address, const char* priorities = "NORMAL") : client_(address) {
    gnutls_certificate_allocate_credentials(&credentials_);
    gnutls_init(&session_, GNUTLS_CLIENT | GNUTLS_NO_SIGNAL);
    gnutls_priority_set_direct(session_, priorities, nullptr);
    gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_);
    gnutls_transport_set_int(session_, client_.Socket());
    isConnected_ = gnutls_handshake(session_) == GNUTLS_E_SUCCESS;
  }
  TlsClient(const TlsClient&) = delete;
  TlsClient& operator=(const TlsClient&) = delete;
  ~TlsClient() {
    gnutls_deinit(session_);
    gnutls_certificate_free_credentials(credentials_);
  }

  bool IsConnected() const { return isConnected_; }
  /// Whom the server's certificate names.
  std::string ServerName() const {
    unsigned count = 0;
    const gnutls_datum_t* shown = gnutls_certificate_get_peers(session_, &count);
    gnutls_x509_crt_t certificate = nullptr;
    gnutls_x509_crt_init(&certificate);
    std::array<char, 100> name{};
    std::size_t size = name.size();
    if (count > 0) gnutls_x509_crt_import(certificate, shown, GNUTLS_X509_FMT_DER);
    gnutls_x509_crt_get_dn(certificate, name.data(), &size);
    gnutls_x509_crt_deinit(certificate);
    return name.data();
  }
  /// The answer, after which the server closes.
  std::string Get(const std::string& path) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
    gnutls_record_send(session_, request.data(), request.size());
    std::string answer;
    std::array<char, 16384> piece;
    for (ssize_t size = 0; (size = gnutls_record_recv(session_, piece.data(), piece.size())) > 0;)
      answer.append(piece.data(), static_cast<std::size_t>(size));
    return answer;
  }

 private:
  HttpClient client_;
  gnutls_certificate_credentials_t credentials_ = nullptr;
  gnutls_session_t session_ = nullptr;
  bool isConnected_ = false;
};

class Https : public ::testing::Test {
 protected:
  Https() {
    Write(kA);
    certificate_ = std::make_shared<TlsCertificate>(files_);
    ListeningSocket socket("127.0.0.1:0");
    address_ = socket.Address();
    host_ = std::make_unique<HttpHost>(
        HostParts{.Socket = std::move(socket),
                  .Threads = 1,
                  .Limits = {},
                  .Proxies = TrustedProxies({}),
                  .Log = log_,
                  .Answer =
                      [](const RequestMessage& request) {
                        return ReplyMessage{200, {}, std::string(request.IsOverTls ? "over TLS" : "plain")};
                      },
                  .Certificate = certificate_,
                  .HstsLifetime = std::chrono::seconds(60)});
  }
  void Write(const Pair& pair) const {
    WriteFile(files_.Certificate, pair.Certificate);
    WriteFile(files_.Key, pair.Key);
  }

  TemporaryFolder folder_;
  CertificateFiles files_{folder_.Path() / "c.pem", folder_.Path() / "c.key"};
  std::shared_ptr<TlsCertificate> certificate_;
  spdlog::logger log_{"test"};
  std::string address_;
  std::unique_ptr<HttpHost> host_;
};

TEST_F(Https, IsServedWithTls12AndLaterOnly) {
  TlsClient client(address_);
  const std::string answer = client.Get("/");
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200");
  EXPECT_NE(answer.find("Strict-Transport-Security: max-age=60\r\n"), std::string::npos) << answer;
  EXPECT_TRUE(answer.ends_with("over TLS")) << answer;
  EXPECT_TRUE(TlsClient(address_, "NORMAL:-VERS-ALL:+VERS-TLS1.2").IsConnected());
  EXPECT_FALSE(TlsClient(address_, "LEGACY:-VERS-ALL:+VERS-TLS1.1").IsConnected());
}

TEST_F(Https, ReloadsItsCertificateAndKeepsItsConnections) {
  TlsClient before(address_);
  EXPECT_EQ(before.ServerName(), "CN=a.example");
  Write(kB);
  certificate_->Reload();
  EXPECT_EQ(TlsClient(address_).ServerName(), "CN=b.example");
  EXPECT_EQ(before.Get("/").substr(0, 12), "HTTP/1.1 200");
  for (const Pair& wrong : {Pair{kA.Certificate, kB.Key}, Pair{"no PEM", kA.Key}, Pair{kA.Certificate, ""}}) {
    Write(wrong);
    EXPECT_THROW(certificate_->Reload(), ConfigurationError) << wrong.Certificate;
  }
  EXPECT_EQ(TlsClient(address_).ServerName(), "CN=b.example");
  EXPECT_THROW(TlsCertificate({folder_.Path() / "none.pem", files_.Key}), ConfigurationError);
}

TEST(HttpsRedirect, LeadsToTheSameAddress) {
  const struct {
    const char *Host, *Port, *Location;
  } cases[] = {{"h.example", "443", "https://h.example/a.asp?x=%20y"},
               {"h.example:80", "8443", "https://h.example:8443/a.asp?x=%20y"},
               {"[::1]:80", "443", "https://[::1]/a.asp?x=%20y"},
               {"[::1]", "443", "https://[::1]/a.asp?x=%20y"},
               {"", "443", nullptr},
               {"evil/h.example", "443", nullptr}};
  for (const auto& c : cases) {
    RequestMessage request{"POST", "/a.asp", "x=%20y", {}, {}};
    request.Headers.Set("Host", c.Host);
    const ReplyMessage reply = RedirectToHttps(request, c.Port);
    EXPECT_EQ(reply.Status, c.Location == nullptr ? 400U : 308U) << c.Host;
    EXPECT_EQ(RedirectToHttps(request, c.Port, {{"other.example"}}).Status, 421U) << c.Host;
    EXPECT_TRUE(c.Location == nullptr || reply.Headers.front() == Header("Location", c.Location)) << c.Host;
  }
}

}  // namespace
}  // namespace orlune::testing

// Proxy addresses: each scheme with its default port, a user, IPv6, and the mistakes
// refused, a password in the address without being shown back.
#include "sites/proxy_address.h"

#include <gtest/gtest.h>

#include "sites/site.h"

namespace quill {
namespace {

using Kind = ProxyAddress::Kind;

TEST(ProxyAddress, ReadsEachSchemeAndWritesItBack) {
  const struct {
    std::string_view in;
    ProxyAddress address;
    std::string_view written;
  } cases[] = {
      {"socks5://127.0.0.1:1081", {Kind::Socks5, "", "127.0.0.1", 1081}, "socks5://127.0.0.1:1081"},
      {"socks5://proxy.example", {Kind::Socks5, "", "proxy.example", 1080}, "socks5://proxy.example:1080"},
      {"SOCKS5H://me@proxy.example/", {Kind::Socks5, "me", "proxy.example", 1080}, "socks5://me@proxy.example:1080"},
      {"http://proxy.example", {Kind::Http, "", "proxy.example", 8080}, "http://proxy.example:8080"},
      {"http://office@10.0.0.1:3128", {Kind::Http, "office", "10.0.0.1", 3128}, "http://office@10.0.0.1:3128"},
      {"socks5://[::1]:1080", {Kind::Socks5, "", "::1", 1080}, "socks5://[::1]:1080"},
      {"http://u@[2001:db8::2]", {Kind::Http, "u", "2001:db8::2", 8080}, "http://u@[2001:db8::2]:8080"},
      {"socks5://h1080", {Kind::Socks5, "", "h1080", 1080}, "socks5://h1080:1080"},
  };
  for (const auto& c : cases) {
    const ProxyAddress address = ParseProxyAddress(c.in);
    EXPECT_EQ(address, c.address) << c.in;
    EXPECT_EQ(FormatProxyAddress(address), c.written) << c.in;
    EXPECT_EQ(ParseProxyAddress(FormatProxyAddress(address)), address) << c.in;
  }
}

TEST(ProxyAddress, RefusesMistakesSayingWhatIsWrong) {
  const struct {
    std::string_view in;
    std::string_view says;
  } cases[] = {
      {"127.0.0.1:1080", "does not start with socks5:// or http://"},
      {"https://proxy.example", "does not start with socks5:// or http://"},
      {"socks4://proxy.example", "does not start with"},
      {"socks5://", "needs a host"},
      {"socks5://h:0", "needs a host and an optional port from 1 to 65535"},
      {"http://h:65536", "port from 1 to 65535"},
      {"http://h:80x", "port from 1 to 65535"},
      {"socks5://h:", "port from 1 to 65535"},
      {"socks5://[::1", "needs a host"},
      {"http://h/path", "needs a host"},
      {"socks5://@h", "the user in the proxy 'socks5://@h' is empty"},
      {"socks5://me:hunter2@h:1080", "a proxy password never goes in the proxy address"},
      {"http://me:@h", "a proxy password never goes in the proxy address"},
  };
  for (const auto& c : cases) {
    try {
      ParseProxyAddress(c.in);
      ADD_FAILURE() << "accepted " << c.in;
    } catch (const SiteError& error) {
      const std::string_view what = error.what();
      EXPECT_NE(what.find(c.says), std::string_view::npos) << c.in << ": " << what;
      EXPECT_EQ(what.find("hunter2"), std::string_view::npos) << "the password shown back: " << what;
    }
  }
}

}  // namespace
}  // namespace quill

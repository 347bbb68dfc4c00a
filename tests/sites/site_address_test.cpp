// Site addresses: every scheme with and without its port, IPv6, and each kind of
// mistake refused with a message that says what is wrong.
#include "sites/site_address.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(SiteAddress, ReadsEachSchemeAndWritesItBack) {
  const struct {
    std::string_view in;
    SiteAddress address;
    std::string_view written;
  } cases[] = {
      {"telnet://ptt.cc", {SiteProtocol::Telnet, "", "ptt.cc", 23}, "telnet://ptt.cc"},
      {"telnet://127.0.0.1:2323", {SiteProtocol::Telnet, "", "127.0.0.1", 2323}, "telnet://127.0.0.1:2323"},
      {"TELNET://Host-1.example:23/", {SiteProtocol::Telnet, "", "Host-1.example", 23}, "telnet://Host-1.example"},
      {"ssh://bbs@ptt.cc", {SiteProtocol::Ssh, "bbs", "ptt.cc", 22}, "ssh://bbs@ptt.cc"},
      {"ssh://ptt.cc:2222", {SiteProtocol::Ssh, "", "ptt.cc", 2222}, "ssh://ptt.cc:2222"},
      {"telnets://bbs.example:992", {SiteProtocol::Telnets, "", "bbs.example", 992}, "telnets://bbs.example"},
      {"telnets://bbs.example:23", {SiteProtocol::Telnets, "", "bbs.example", 23}, "telnets://bbs.example:23"},
      {"telnet://[::1]:2323", {SiteProtocol::Telnet, "", "::1", 2323}, "telnet://[::1]:2323"},
      {"ssh://u@[2001:db8::7]", {SiteProtocol::Ssh, "u", "2001:db8::7", 22}, "ssh://u@[2001:db8::7]"},
      {"telnet://批踢踢.tw", {SiteProtocol::Telnet, "", "批踢踢.tw", 23}, "telnet://批踢踢.tw"},
      {"telnet://h:65535", {SiteProtocol::Telnet, "", "h", 65535}, "telnet://h:65535"},
      {"ws://127.0.0.1:8080/bbs", {SiteProtocol::Ws, "", "127.0.0.1", 8080, "/bbs"}, "ws://127.0.0.1:8080/bbs"},
      {"WSS://bbs.example/", {SiteProtocol::Wss, "", "bbs.example", 443, "/"}, "wss://bbs.example"},
      {"wss://bbs.example:80", {SiteProtocol::Wss, "", "bbs.example", 80, "/"}, "wss://bbs.example:80"},
      {"wss://[::1]:8443/a/b?x=1&y=%20", {SiteProtocol::Wss, "", "::1", 8443, "/a/b?x=1&y=%20"},
       "wss://[::1]:8443/a/b?x=1&y=%20"},
      {"ws://h?t=1", {SiteProtocol::Ws, "", "h", 80, "/?t=1"}, "ws://h/?t=1"},
  };
  for (const auto& c : cases) {
    const SiteAddress address = ParseSiteAddress(c.in);
    EXPECT_EQ(address, c.address) << c.in;
    EXPECT_EQ(FormatSiteAddress(address), c.written) << c.in;
    EXPECT_EQ(ParseSiteAddress(FormatSiteAddress(address)), address) << c.in;
  }
}

TEST(SiteAddress, RefusesMistakesSayingWhatIsWrong) {
  const struct {
    std::string_view in;
    std::string_view says;
  } cases[] = {
      {"ptt.cc", "does not start with telnet://, ssh:// or telnets://"},
      {"http://ptt.cc", "does not start with telnet://"},
      {"telnet:/ptt.cc", "does not start with telnet://"},
      {"", "does not start with"},
      {"telnet://", "has no host"},
      {"telnet://:23", "has no host"},
      {"ssh://u@", "has no host"},
      {"telnet://[]:23", "has no host"},
      {"telnet://h:0", "port in 'telnet://h:0' is not a number from 1 to 65535"},
      {"telnet://h:65536", "not a number from 1 to 65535"},
      {"telnet://h:", "not a number from 1 to 65535"},
      {"telnet://h:-1", "not a number from 1 to 65535"},
      {"telnet://h:23x", "not a number from 1 to 65535"},
      {"telnet://[::1]:", "not a number from 1 to 65535"},
      {"telnet://h:23:24", "not a number from 1 to 65535"},
      {"telnet://[::1", "lacks its ']'"},
      {"telnet://[::1]x", "unexpected 'x' after the host"},
      {"telnet://[nothost]", "is not an IPv6 address"},
      {"telnet://h/board", "unexpected '/board' in the address"},
      {"telnet://h?x=1", "unexpected '?x=1'"},
      {"telnet://a host", "unexpected ' host'"},
      {"telnet://h\x1b[2J", "has characters no host name has"},
      {"telnet://u@h", "telnet:// address carries no user"},
      {"telnets://u@h", "telnets:// address carries no user"},
      {"ssh://u:secret@h", "a password never goes in the address"},
      {"ssh://@h", "the user in 'ssh://@h' is empty or not valid"},
      {"ws://u@h/bbs", "ws:// address carries no user"},
      {"wss:///bbs", "has no host"},
      {"ws://h:0/bbs", "not a number from 1 to 65535"},
      {"ws://h/a b", "the path in 'ws://h/a b' holds ' '"},
      {"wss://h/bbs#top", "holds '#'"},
      {"ws://h/\xe7\xab\x99", "printable ASCII"},
  };
  for (const auto& c : cases) {
    try {
      ParseSiteAddress(c.in);
      ADD_FAILURE() << "accepted " << c.in;
    } catch (const SiteError& error) {
      EXPECT_NE(std::string_view(error.what()).find(c.says), std::string_view::npos)
          << c.in << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace quill

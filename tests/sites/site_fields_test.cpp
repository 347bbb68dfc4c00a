// A site as the fields of its file group and its `sites list` line.
#include "sites/site_fields.h"

#include <gtest/gtest.h>

#include <map>

namespace quill {
namespace {

using FieldMap = std::map<std::string, std::string, std::less<>>;

Site Read(const FieldMap& fields) {
  return ReadSiteFields([&](std::string_view key) -> std::optional<std::string> {
    const auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

FieldMap Written(const Site& site) {
  FieldMap fields;
  for (const auto& [key, value] : WriteSiteFields(site)) fields.emplace(key, value);
  return fields;
}

Site EverySettingChanged() {
  Site site;
  site.name = "批踢踢 test";
  site.address = {SiteProtocol::Ssh, "bbs", "::1", 2222};
  site.lang = TLangType::Big5UAO;
  site.doubleByteCursor = true;
  site.termType = "vt100";
  site.user = "tester";
  site.postLogin = u"q\r\x1b[D看板\\";
  site.loginSteps = {{LoginStepSpec::Kind::Expect, u"ID|帳號"}, {LoginStepSpec::Kind::Send, u"guest\r"},
                     {LoginStepSpec::Kind::Expect, u"密碼"}, {LoginStepSpec::Kind::Password, {}}};
  site.dupLogin = DupLogin::Kick;
  site.antiIdleSeconds = 0;
  site.antiIdleText = std::u16string(u"\0\x0c", 2);
  site.reconnect = true;
  site.resume = false;
  site.preview = false;
  site.mouse = true;
  site.dimIds = u"spam1 spam2";
  site.highlights = u"friend\n/^\\d+樓/";
  site.notify = false;
  site.note = "the daily one";
  site.proxy = ProxyAddress{ProxyAddress::Kind::Http, "me", "::1", 3128};
  return site;
}

TEST(SiteFields, EverySettingRoundTripsAndMissingOnesTakeTheirDefaults) {
  const Site site = EverySettingChanged();
  const FieldMap fields = Written(site);
  EXPECT_EQ(Read(fields), site);
  EXPECT_EQ(fields.at("post-login"), "q\\r\\e[D看板\\\\");
  EXPECT_EQ(fields.at("address"), "ssh://bbs@[::1]:2222");
  for (const auto& [key, value] : fields) EXPECT_TRUE(IsSiteFieldKey(key)) << key;
  EXPECT_FALSE(IsSiteFieldKey("password"));

  Site webSocket = site;
  webSocket.address = {SiteProtocol::Wss, "", "bbs.example", 8443, "/bbs?x=1"};
  webSocket.origin = "https://bbs.example";
  webSocket.proxy = ProxyAddress{ProxyAddress::Kind::Socks5, "", "127.0.0.1", 1080};
  EXPECT_EQ(Read(Written(webSocket)), webSocket);
  EXPECT_EQ(Written(webSocket).at("address"), "wss://bbs.example:8443/bbs?x=1");

  const Site bare = Read({{"name", " ptt "}, {"address", "telnet://ptt.cc"}});
  Site defaults;
  defaults.name = "ptt";
  defaults.address = {SiteProtocol::Telnet, "", "ptt.cc", 23};
  EXPECT_EQ(bare, defaults);
  EXPECT_EQ(bare.dupLogin, DupLogin::Keep);
  EXPECT_EQ(bare.antiIdleSeconds, 180);
  EXPECT_FALSE(bare.reconnect);
  EXPECT_TRUE(bare.resume);
  EXPECT_TRUE(bare.preview);
  EXPECT_FALSE(bare.mouse);
  EXPECT_TRUE(bare.notify);
}

TEST(SiteFields, AFieldThatBreaksItsRuleIsRefusedByName) {
  const struct {
    FieldMap fields;
    std::string_view message;
  } cases[] = {
      {{{"address", "telnet://h"}}, "a site has no name"},
      {{{"name", "x"}}, "the site 'x' has no address"},
      {{{"name", ""}, {"address", "telnet://h"}}, "a site needs a name"},
      {{{"name", "x"}, {"address", "ftp://h"}}, "the address 'ftp://h' does not start"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"lang", "big-5"}}, "lang takes big5"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"anti-idle", "1e3"}}, "anti-idle takes seconds"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"post-login", "\\q"}}, "post-login: unknown escape \\q"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"resume", "no"}}, "resume takes on or off"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"login-steps", "password"}}, "login-steps: step 1 (password)"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"origin", "https://h"}}, "origin goes with ws:// and wss://"},
      {{{"name", "x"}, {"address", "ws://h"}, {"origin", "a\x1b[2J"}}, "origin takes text without control"},
      {{{"name", "x"}, {"address", "ws://h"}, {"proxy", "ftp://p"}}, "proxy: the proxy 'ftp://p' does not start"},
      {{{"name", "x"}, {"address", "ws://h"}, {"proxy", "socks5://u:pw@p"}}, "proxy: a proxy password never"},
      {{{"name", "x"}, {"address", "telnet://h"}, {"highlight", "ok\\n/(x/"}}, "highlight: '/(x/' is not a regular"},
  };
  for (const auto& c : cases) {
    try {
      Read(c.fields);
      ADD_FAILURE() << "accepted; wanted: " << c.message;
    } catch (const SiteError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

TEST(SiteFields, ListLineShowsEveryFieldTabSeparated) {
  EXPECT_EQ(SiteListLine(EverySettingChanged()),
            "批踢踢 test\tssh://bbs@[::1]:2222\tuao\tterm=vt100\tdouble-byte-cursor=on\tuser=tester\t"
            "post-login=q\\r\\e[D看板\\\\\tlogin-steps=expect:ID\\|帳號|send:guest\\r|expect:密碼|password\t"
            "dup-login=kick\tanti-idle=0\tanti-idle-text=\\x00\\x0C\t"
            "reconnect=on\tresume=off\tpreview=off\tmouse=on\tdim-ids=spam1 spam2\t"
            "highlight=friend\\n/^\\\\d+樓/\tnotify=off\tnote=the daily one\torigin=\tproxy=http://me@[::1]:3128");
}

}  // namespace
}  // namespace quill

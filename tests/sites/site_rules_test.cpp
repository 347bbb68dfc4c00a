// Site names (trimmed, no controls, unique with letter case aside) and the values of a
// site's settings.
#include <gtest/gtest.h>

#include <functional>

#include "sites/site_name.h"
#include "sites/site_values.h"

namespace quill {
namespace {

TEST(SiteName, TrimsBlanksAndRefusesEmptyControlsAndBadUtf8) {
  const struct {
    std::string_view in;
    std::string_view out;  // empty: refused
  } cases[] = {
      {"ptt", "ptt"},
      {"  批踢踢 實業坊\t", "批踢踢 實業坊"},
      {"\xe3\x80\x80" "站\xc2\xa0", "站"},
      {"", ""},
      {" \t\xe3\x80\x80", ""},
      {"a\tb", ""},
      {"bad\x1b[2J", ""},
      {"\xc2\x85" "x", ""},
      {"rtl\u202e", ""},
      {"\xa4\xa4", ""},
  };
  for (const auto& c : cases) {
    if (!c.out.empty()) {
      EXPECT_EQ(NormalizeSiteName(c.in), c.out);
      continue;
    }
    EXPECT_THROW(NormalizeSiteName(c.in), SiteError) << c.in;
  }
  try {
    NormalizeSiteName("x\x1b[2J");
    ADD_FAILURE() << "a control character accepted";
  } catch (const SiteError& error) {
    EXPECT_STREQ(error.what(), "the site name 'x\\x1b[2J' holds a control character") << "shown escaped";
  }
}

TEST(SiteName, LetterCaseDoesNotMakeANameNew) {
  const struct {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"PTT", "ptt", true},      {"ＰＴＴ站", "ｐｔｔ站", true}, {"ÉCOLE", "école", true},
      {"ΑΘΗΝΑ", "αθηνα", true},  {"МОСКВА", "москва", true},  {"ЁЖ", "ёж", true},
      {"ptt", "ptt2", false},    {"批踢踢", "批踢踢", true},     {"ptt", "ＰＴＴ", false},
      {"×", "÷", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameSiteName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(SiteValues, ReadsEachSettingsWordsAndRefusesOthers) {
  EXPECT_EQ(ParseSiteLang("--lang", "big5"), TLangType::Big5);
  EXPECT_EQ(ParseSiteLang("--lang", "uao"), TLangType::Big5UAO);
  EXPECT_EQ(ParseSiteLang("--lang", "gb"), TLangType::GB);
  EXPECT_EQ(ParseSiteLang("--lang", "utf8"), TLangType::UTF8);
  for (TLangType lang : {TLangType::Big5, TLangType::Big5UAO, TLangType::GB, TLangType::UTF8})
    EXPECT_EQ(ParseSiteLang("lang", SiteLangName(lang)), lang);
  EXPECT_EQ(ParseDupLogin("x", "kick"), DupLogin::Kick);
  EXPECT_EQ(ParseDupLogin("x", DupLoginName(DupLogin::Keep)), DupLogin::Keep);
  EXPECT_TRUE(ParseOnOff("x", "on"));
  EXPECT_FALSE(ParseOnOff("x", "off"));
  EXPECT_EQ(ParseAntiIdleSeconds("x", "0"), 0);
  EXPECT_EQ(ParseAntiIdleSeconds("x", "86400"), 86400);
  EXPECT_EQ(ParseTermType("x", "vt100"), "vt100");
  EXPECT_EQ(ParseTermType("x", "xterm-256color"), "xterm-256color");
  EXPECT_EQ(ParseLineText("x", "測試 note"), "測試 note");

  const struct {
    std::function<void()> parse;
    std::string_view message;
  } refused[] = {
      {[] { ParseSiteLang("--lang", "BIG5"); }, "--lang takes big5, uao, gb or utf8, not 'BIG5'"},
      {[] { ParseDupLogin("--dup-login", "yes"); }, "--dup-login takes keep or kick, not 'yes'"},
      {[] { ParseOnOff("--reconnect", "true"); }, "--reconnect takes on or off, not 'true'"},
      {[] { ParseAntiIdleSeconds("--anti-idle", "86401"); }, "--anti-idle takes seconds from 0 (off) to 86400, not '86401'"},
      {[] { ParseAntiIdleSeconds("--anti-idle", "-1"); }, "--anti-idle takes seconds from 0 (off) to 86400, not '-1'"},
      {[] { ParseAntiIdleSeconds("--anti-idle", ""); }, "--anti-idle takes seconds from 0 (off) to 86400, not ''"},
      {[] { ParseAntiIdleSeconds("--anti-idle", "3m"); }, "--anti-idle takes seconds from 0 (off) to 86400, not '3m'"},
      {[] { ParseTermType("--term", ""); }, "--term takes a terminal type of 1 to 40 characters, not ''"},
      {[] { ParseTermType("--term", "vt 100"); }, "--term takes a terminal type (letters, digits, - . _ +), not 'vt 100'"},
      {[] { ParseTermType("--term", std::string(41, 'x')); }, "--term takes a terminal type of 1 to 40 characters"},
      {[] { ParseLineText("--note", "a\nb"); }, "--note takes text without control characters, not 'a\\x0ab'"},
      {[] { ParseLineText("--user", "\xff"); }, "--user takes UTF-8 text, not '\\xff'"},
  };
  for (const auto& c : refused) {
    try {
      c.parse();
      ADD_FAILURE() << "accepted; wanted: " << c.message;
    } catch (const SiteError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

}  // namespace
}  // namespace quill

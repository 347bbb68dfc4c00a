// Host text shown outside the terminal grid: controls escaped, everything else kept.
#include "text/visible_text.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(VisibleText, EscapesControlsAndKeepsPrintableText) {
  const struct {
    const char* name;
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"plain ASCII with a backslash", "SSH-1.5-OpenSSH_3.1 \\x1b", "SSH-1.5-OpenSSH_3.1 \\x1b"},
      {"CJK and other printable text", "批踢踢實業坊 é ß ¡ 😀", "批踢踢實業坊 é ß ¡ 😀"},
      {"C0 controls", std::string_view("\x00\x01\a\b\t\n\r\x1b\x1f", 9),
       "\\x00\\x01\\x07\\x08\\x09\\x0a\\x0d\\x1b\\x1f"},
      {"a title and a screen clear", "SSH-1.5-\x1b]0;pwned\x07\x1b[2J\r\n",
       "SSH-1.5-\\x1b]0;pwned\\x07\\x1b[2J\\x0d\\x0a"},
      {"DEL", "a\x7f" "b", "a\\x7fb"},
      {"C1 controls as characters", "\xc2\x80\xc2\x85\xc2\x9b" "2J\xc2\x9f", "\\x80\\x85\\x9b" "2J\\x9f"},
      {"C1 controls as raw bytes", "\x80\x9b" "2J\x9f", "\\x80\\x9b" "2J\\x9f"},
      {"the first printable Latin-1 characters", "\xc2\xa0\xc2\xa1", "\xc2\xa0\xc2\xa1"},
      {"bidi embeddings and overrides", "\u202a\u202b\u202c\u202d\u202e", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
      {"bidi isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
      {"bidi marks", "\u200e\u200f\u061c", "\\u200e\\u200f\\u061c"},
      {"line and paragraph separators", "a\u2028b\u2029", "a\\u2028b\\u2029"},
      {"neighbours of the escaped ranges", "\u2027\u202f\u2065\u206a\u200d\u061b", "\u2027\u202f\u2065\u206a\u200d\u061b"},
      {"bytes that are not UTF-8", "\xa4\xa4\xff\xc0\xaf\xe4\xb8", "\\xa4\\xa4\\xff\\xc0\\xaf\\xe4\\xb8"},
      {"an encoded surrogate and a value beyond U+10FFFF", "\xed\xa0\x80\xf4\x90\x80\x80",
       "\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"},
      {"a lead byte cut by a control", "\xe4\x1b[m", "\\xe4\\x1b[m"},
  };
  for (const auto& c : cases) {
    const std::string visible = VisibleText(c.in);
    EXPECT_EQ(visible, c.out) << c.name;
    EXPECT_EQ(VisibleText(visible), visible) << c.name << ": escaping again changes nothing";
  }
}

TEST(VisibleText, AppendsCellCodesTheSameWay) {
  const struct {
    char32_t code;
    std::string_view out;
  } cases[] = {
      {U'A', "A"},           {0x00, "\\x00"},      {0x1B, "\\x1b"},         {0x7F, "\\x7f"},
      {0x9B, "\\x9b"},       {0xA0, "\xc2\xa0"},   {0x4E2D, "中"},          {0x202E, "\\u202e"},
      {0x2029, "\\u2029"},   {0xD800, "\uFFFD"},   {0x1F600, "😀"},         {0x110000, "\uFFFD"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendVisible(out, c.code);
    EXPECT_EQ(out, c.out) << std::hex << uint32_t(c.code);
  }
}

}  // namespace
}  // namespace quill

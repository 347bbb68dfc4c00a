// Keys written as text: the escapes of --send and of a site's post-login and anti-idle
// texts, read and written back.
#include "text/key_text.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(KeyText, DecodesEscapesAndUtf8) {
  const struct {
    const char* name;
    std::string_view in;
    std::u16string out;
  } cases[] = {
      {"plain text", "tester", u"tester"},
      {"the named escapes", "a\\rb\\nc\\ed\\tf\\\\g", u"a\rb\nc\x1b" u"d\tf\\g"},
      {"\\xHH is U+00HH, either case", "\\x00\\x1B\\xa4\\xFF", std::u16string(u"\0\x1b\xa4\xff", 4)},
      {"Chinese and astral text", "請輸入代號😀", u"請輸入代號😀"},
      {"an escape between Chinese", "看板\\r\\e[A", u"看板\r\x1b[A"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeKeyText(c.in), c.out) << c.name;
}

TEST(KeyText, RefusesCutAndUnknownEscapesAndBytesThatAreNotUtf8) {
  const struct {
    std::string_view in;
    const char* message;
  } cases[] = {
      {"abc\\", "the text 'abc\\' ends inside an escape"},
      {"\\q", "unknown escape \\q in '\\q'"},
      {"\\x4", "\\x takes two hexadecimal digits in '\\x4'"},
      {"\\x4g", "\\x takes two hexadecimal digits in '\\x4g'"},
      {"\\x+1", "\\x takes two hexadecimal digits in '\\x+1'"},
      {"\xa4\xa4", "the text '\\xa4\\xa4' is not UTF-8"},
      {"ok\\r\xe4\xb8", "the text 'ok\\r\\xe4\\xb8' is not UTF-8"},
  };
  for (const auto& c : cases) {
    try {
      DecodeKeyText(c.in);
      ADD_FAILURE() << "accepted " << c.in;
    } catch (const KeyTextError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(KeyText, WrittenFormReadsBackTheSameKeys) {
  const struct {
    std::u16string keys;
    std::string_view written;
  } cases[] = {
      {u"\r\n\x1b\t\\", "\\r\\n\\e\\t\\\\"},
      {std::u16string(u"\0\x01\x7f\x80\x9f", 5), "\\x00\\x01\\x7F\\x80\\x9F"},
      {u"\xa0\xa4é看板😀 x", "\xc2\xa0\xc2\xa4é看板😀 x"},
      {u"\x1b[A\x1b[B", "\\e[A\\e[B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeKeyText(c.keys), c.written);
    EXPECT_EQ(DecodeKeyText(EncodeKeyText(c.keys)), c.keys);
  }
  EXPECT_EQ(EncodeKeyText(u"a\xd800" "b"), "a\xef\xbf\xbd" "b") << "a lone surrogate";
}

}  // namespace
}  // namespace quill

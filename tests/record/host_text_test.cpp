#include "record/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/json_value.h"

namespace quill {
namespace {

struct DecodeCase {
  const char* name;
  TLangType lang;
  std::vector<std::string> reads;
  std::string text;
};

// The text comes out escaped for JSON, exactly as AppendJsonString escapes it.
TEST(HostText, DecodesReadsIntoUtf8) {
  const std::string bad = "\xEF\xBF\xBD";
  const DecodeCase cases[] = {
      {"big5", TLangType::Big5, {"\xA4\xA4\xA4\xE5 ok"}, "中文 ok"},
      {"big5 cut between reads", TLangType::Big5, {"a\xA4", "\xA4" "b"}, "a中b"},
      {"gb", TLangType::GB, {"\xD6\xD0"}, "中"},
      {"uao keeps big5", TLangType::Big5UAO, {"\xA4\xA4"}, "中"},
      {"telnet removed", TLangType::Big5, {"\xFF\xFB\x01x\xFF\xFA\x18\x01\xFF\xF0y\xFF\xF1z"}, "xyz"},
      {"telnet cut between reads", TLangType::Big5, {"x\xFF", "\xFD", "\x18y\xFF\xFA", "\x18\x01\xFF", "\xF0z"}, "xyz"},
      {"two colours in one character", TLangType::Big5, {"\xA4\x1b[1;33m\xA4"}, "\x1b[1;33m中"},
      {"two colours cut between reads", TLangType::Big5, {"\xA4\x1b[1;", "33m\xA4"}, "\x1b[1;33m中"},
      {"lead without trail", TLangType::Big5, {"\xA4\r\n"}, bad + "\r\n"},
      {"lead before bytes next to the trails", TLangType::Big5, {"\xA4\x7F\xA4?\xA4\xA4\xA4\x40"}, bad + "\x7F" + bad + "?中一"},
      {"utf8 cut between reads", TLangType::UTF8, {"\xE4\xB8", "\xAD", "\xF0\x9F", "\x98", "\x80"}, "中\xF0\x9F\x98\x80"},
      {"utf8 malformed", TLangType::UTF8, {"\xC0\xAF" "a\xED\xA0\x80"}, bad + bad + "a" + bad + bad + bad},
      {"utf8 cut then broken", TLangType::UTF8, {"\xE4\xB8", "x"}, bad + bad + "x"},
      {"escaped in json", TLangType::Big5, {"\"q\\\x7f\x01\t\x1b[\"\xA4\xA4"}, "\"q\\\x7f\x01\t\x1b[\"\xE4\xB8\xAD"},
      {"escaped in json, utf8", TLangType::UTF8, {"\b\"\xE4\xB8\xAD\\\r"}, "\b\"\xE4\xB8\xAD\\\r"},
  };
  for (const auto& c : cases) {
    HostTextDecoder decoder;
    std::string out(1024, '\0');
    char* end = out.data();
    for (const std::string& read : c.reads)
      end = decoder.Decode({reinterpret_cast<const uint8_t*>(read.data()), read.size()}, c.lang, end);
    out.resize(size_t(end - out.data()));
    std::string expected;
    AppendJsonString(expected, c.text);
    EXPECT_EQ('"' + out + '"', expected) << c.name;
  }
}

}  // namespace
}  // namespace quill

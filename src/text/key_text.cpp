#include "text/key_text.h"

#include <charconv>

#include "text/visible_text.h"

namespace quill {

namespace {

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += char16_t(code);
    return;
  }
  code -= 0x10000;
  out += char16_t(0xD800 + (code >> 10));
  out += char16_t(0xDC00 + (code & 0x3FF));
}

void AppendPlain(std::u16string& out, std::string_view plain, std::string_view whole) {
  while (!plain.empty()) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(plain, code);
    if (length == 0) throw KeyTextError("the text " + QuotedVisible(whole) + " is not UTF-8");
    AppendUtf16(out, code);
    plain.remove_prefix(length);
  }
}

}  // namespace

std::u16string DecodeKeyText(std::string_view text) {
  std::u16string out;
  size_t plainStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    AppendPlain(out, text.substr(plainStart, i - plainStart), text);
    if (i + 1 >= text.size()) throw KeyTextError("the text " + QuotedVisible(text) + " ends inside an escape");
    const char kind = text[++i];
    switch (kind) {
      case 'r': out += u'\r'; break;
      case 'n': out += u'\n'; break;
      case 'e': out += u'\x1b'; break;
      case 't': out += u'\t'; break;
      case '\\': out += u'\\'; break;
      case 'x': {
        const std::string_view digits = text.substr(i + 1, 2);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.size() != 2 || error != std::errc() || end != digits.data() + 2)
          throw KeyTextError("\\x takes two hexadecimal digits in " + QuotedVisible(text));
        out += char16_t(value);
        i += 2;
        break;
      }
      default: throw KeyTextError("unknown escape \\" + std::string(1, kind) + " in " + QuotedVisible(text));
    }
    plainStart = i + 1;
  }
  AppendPlain(out, text.substr(plainStart), text);
  return out;
}

std::string EncodeKeyText(std::u16string_view keys) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < keys.size(); ++i) {
    char32_t code = keys[i];
    switch (code) {
      case u'\r': out += "\\r"; continue;
      case u'\n': out += "\\n"; continue;
      case u'\x1b': out += "\\e"; continue;
      case u'\t': out += "\\t"; continue;
      case u'\\': out += "\\\\"; continue;
      default: break;
    }
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      out += "\\x";
      out += kHexDigits[code >> 4];
      out += kHexDigits[code & 15];
      continue;
    }
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < keys.size() && keys[i + 1] >= 0xDC00 && keys[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (keys[++i] - 0xDC00);
    AppendUtf8(out, code);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

}  // namespace quill

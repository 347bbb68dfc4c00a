#include "text/visible_text.h"

#include <cstdint>

namespace quill {

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

void AppendEscape(std::string& out, char kind, uint32_t value, int digits) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  out += '\\';
  out += kind;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 15];
}

}  // namespace

size_t DecodeUtf8(std::string_view bytes, char32_t& code) {
  const auto first = uint8_t(bytes[0]);
  size_t length;
  char32_t least;
  if (first < 0x80) {
    code = first;
    return 1;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, least = 0x80, code = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, least = 0x800, code = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, least = 0x10000, code = first & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = uint8_t(bytes[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsHiddenControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacementChar;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

void AppendVisible(std::string& out, char32_t code) {
  if (!IsHiddenControl(code)) {
    AppendUtf8(out, code);
  } else if (code < 0x100) {
    AppendEscape(out, 'x', code, 2);
  } else {
    AppendEscape(out, 'u', code, 4);
  }
}

std::string VisibleText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(bytes, code);
    if (length == 0) {
      AppendEscape(out, 'x', uint8_t(bytes[0]), 2);
      bytes.remove_prefix(1);
      continue;
    }
    AppendVisible(out, code);
    bytes.remove_prefix(length);
  }
  return out;
}

// Built by appending: g++ 12 warns wrongly about "'" + std::string at -O3.
std::string QuotedVisible(std::string_view text) {
  std::string out(1, '\'');
  out += VisibleText(text);
  out += '\'';
  return out;
}

}  // namespace quill

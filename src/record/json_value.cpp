#include "record/json_value.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "text/visible_text.h"

namespace quill {

const JsonValue* JsonValue::Member(std::string_view name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &items[i];
  return nullptr;
}

namespace {

constexpr auto kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 0x20; ++b) table[size_t(b)] = true;
  table['"'] = table['\\'] = table[0x7F] = true;
  return table;
}();

// Whether any of the eight bytes in word needs an escape: the exact SWAR tests for a
// byte below 0x20 and for a byte equal to '"', '\\' or DEL.
bool NeedsEscape(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return ((word - kOnes * 0x20) & ~word & kHigh) | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\')) |
         hasZero(word ^ (kOnes * 0x7F));
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    SkipSpace();
    if (pos_ != s_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw JsonError(std::string(what) + " at column " + std::to_string(pos_ + 1));
  }

  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  bool Take(char c) {
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }

  JsonValue Value(int depth) {
    if (depth > kMaxJsonDepth) Fail("nesting too deep");
    SkipSpace();
    if (pos_ == s_.size()) Fail("unexpected end");
    JsonValue value;
    const char c = s_[pos_];
    if (c == '{') {
      value.kind = JsonValue::Kind::Object;
      ++pos_;
      if (Take('}')) return value;
      do {
        SkipSpace();
        if (pos_ == s_.size() || s_[pos_] != '"') Fail("expected a member name");
        value.names.push_back(String());
        Expect(':');
        value.items.push_back(Value(depth + 1));
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      value.kind = JsonValue::Kind::Array;
      ++pos_;
      if (Take(']')) return value;
      do value.items.push_back(Value(depth + 1));
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = String();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = JsonValue::Kind::Number;
      value.number = Number();
    } else if (Literal("true")) {
      value.kind = JsonValue::Kind::Bool;
      value.boolean = true;
    } else if (Literal("false")) {
      value.kind = JsonValue::Kind::Bool;
    } else if (!Literal("null")) {
      Fail("unexpected character");
    }
    return value;
  }

  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Digits() {
    const size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  double Number() {
    const size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '0')
      ++pos_;
    else if (!Digits())
      Fail("bad number");
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!Digits()) Fail("bad number");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!Digits()) Fail("bad number");
    }
    double number = 0;
    const auto [end, error] = std::from_chars(s_.data() + start, s_.data() + pos_, number);
    if (error != std::errc() || end != s_.data() + pos_) Fail("number out of range");
    return number;
  }

  unsigned Hex4() {
    if (s_.size() - pos_ < 4) Fail("bad \\u escape");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[pos_++];
      value <<= 4;
      if (h >= '0' && h <= '9') value |= unsigned(h - '0');
      else if (h >= 'a' && h <= 'f') value |= unsigned(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') value |= unsigned(h - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return value;
  }

  // At the opening quote.
  std::string String() {
    std::string out;
    ++pos_;
    for (;;) {
      const size_t start = pos_;
      while (pos_ < s_.size() && !kNeedsEscape[uint8_t(s_[pos_])]) ++pos_;
      out.append(s_.data() + start, pos_ - start);
      if (pos_ == s_.size()) Fail("unterminated string");
      const char c = s_[pos_++];
      if (c == '"') return out;
      if (c == 0x7F) {
        out += c;
        continue;
      }
      if (c != '\\') Fail("control character in a string");
      if (pos_ == s_.size()) Fail("unterminated string");
      switch (s_[pos_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': AppendUtf8(out, Escaped()); break;
        default: Fail("bad escape");
      }
    }
  }

  // After "\u": one character, joining a surrogate pair.
  char32_t Escaped() {
    const unsigned unit = Hex4();
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
      const size_t back = pos_;
      pos_ += 2;
      const unsigned low = Hex4();
      if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      pos_ = back;  // not a pair: the next escape stands alone
    }
    return 0xFFFD;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

JsonValue ParseJson(std::string_view text) { return Parser(text).Document(); }

constexpr std::array<JsonPiece, 128> kJsonAscii = [] {
  constexpr char kHex[] = "0123456789abcdef";
  std::array<JsonPiece, 128> table{};
  for (int b = 0; b < 128; ++b) {
    JsonPiece& piece = table[size_t(b)];
    const char shortEscape = b == '"'  ? '"'
                             : b == '\\' ? '\\'
                             : b == '\b' ? 'b'
                             : b == '\f' ? 'f'
                             : b == '\n' ? 'n'
                             : b == '\r' ? 'r'
                             : b == '\t' ? 't'
                                         : 0;
    if (shortEscape) {
      piece = {{'\\', shortEscape}, 2};
    } else if (kNeedsEscape[size_t(b)]) {
      piece = {{'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]}, 6};
    } else {
      piece = {{char(b)}, 1};
    }
  }
  return table;
}();

// Written through a pointer into room made beforehand (at most six bytes per byte, and
// a piece's whole word).
void AppendJsonString(std::string& out, std::string_view text) {
  const size_t before = out.size();
  out.resize(before + 2 + text.size() * 6 + sizeof(JsonPiece));
  char* p = out.data() + before;
  *p++ = '"';
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    for (uint64_t word; i + 8 <= text.size(); i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      if (NeedsEscape(word)) break;
    }
    while (i < text.size() && !kNeedsEscape[uint8_t(text[i])]) ++i;
    std::memcpy(p, text.data() + start, i - start);
    p += i - start;
    if (i == text.size()) break;
    p = WriteJsonPiece(p, kJsonAscii[uint8_t(text[i++])]);
  }
  *p++ = '"';
  out.resize(size_t(p - out.data()));
}

}  // namespace quill

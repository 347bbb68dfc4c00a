#pragma once
// A small JSON reader for asciicast lines: one value per call, strict grammar, nesting
// bounded so hostile files cannot exhaust the stack.
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonValue {
  enum class Kind : unsigned char { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;                                        // String: UTF-8
  std::vector<JsonValue> items;   // Array, and an Object's member values in file order
  std::vector<std::string> names;  // Object: names[i] names items[i]

  // The first member called name, or nullptr (also for a value that is no object).
  const JsonValue* Member(std::string_view name) const;
};

inline constexpr int kMaxJsonDepth = 64;

// The one value that fills text (white space around it allowed). Escaped surrogate pairs
// become one character, a lone escaped surrogate U+FFFD. Throws JsonError.
JsonValue ParseJson(std::string_view text);

// Appends text as a JSON string with its quotes: '"', '\\', the controls and DEL escaped,
// everything else (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text);

// A few bytes of a JSON string's inside, eight bytes in all so that writers copy one
// word and step by length.
struct JsonPiece {
  char text[7];
  uint8_t length;
};

// Each ASCII byte as AppendJsonString writes it: itself, or its escape ("\n", "\u001b").
extern const std::array<JsonPiece, 128> kJsonAscii;

// Writes piece at out, which has room for eight bytes; returns the end of its text.
inline char* WriteJsonPiece(char* out, const JsonPiece& piece) {
  std::memcpy(out, &piece, sizeof piece);
  return out + piece.length;
}

// Whether all eight bytes of word stand for themselves in a JSON string: ASCII, and
// none a control, '"', '\\' or DEL (the exact SWAR tests for a zero byte and a byte
// below 0x20).
inline bool JsonPlainWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return !((word & kHigh) | ((word - kOnes * 0x20) & ~word & kHigh) | hasZero(word ^ (kOnes * '"')) |
           hasZero(word ^ (kOnes * '\\')) | hasZero(word ^ (kOnes * 0x7F)));
}

// Copies text from index i to the first byte that does not stand for itself in a JSON
// string (a control, '"', '\\', DEL or a byte from 0x80 on) to out, advancing out;
// returns that byte's index, or size.
inline size_t CopyJsonPlain(const uint8_t* text, size_t i, size_t size, char*& out) {
  for (uint64_t word; i + 8 <= size; i += 8, out += 8) {
    std::memcpy(&word, text + i, 8);
    if (!JsonPlainWord(word)) break;
    std::memcpy(out, &word, 8);
  }
  while (i < size && text[i] < 0x80 && kJsonAscii[text[i]].length == 1) *out++ = char(text[i++]);
  return i;
}

}  // namespace quill

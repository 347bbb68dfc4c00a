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

}  // namespace quill

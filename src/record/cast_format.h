#pragma once
// asciicast v2, the asciinema player's file format: a JSON header line, then one JSON
// array per line, [seconds, code, text], code "o" for output and "i" for typed input.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct CastHeader {
  int width = 80;
  int height = 24;
  int64_t timestamp = 0;   // Unix seconds of the start; 0: not given
  double idleTimeLimit = 0;  // 0: not given
  std::string title;
  std::string term;  // env.TERM
};

struct CastEvent {
  double time = 0;   // seconds from the start
  std::string code;  // "o", "i", "m", "r", ...
  std::string data;  // UTF-8
};

struct CastRecording {
  CastHeader header;
  std::vector<CastEvent> events;
};

// A line of a recording that cannot be read; line counts from 1.
class CastFormatError : public std::runtime_error {
 public:
  CastFormatError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The header line, without its newline.
std::string CastHeaderLine(const CastHeader& header);
// Appends one event line with its newline.
void AppendCastEvent(std::string& out, double seconds, std::string_view code, std::string_view data);
// For a writer that escapes an event's text itself: writes the start of the line,
// '[seconds, "code", "', at out, which has room for kMaxCastEventStart bytes, and
// returns its end; the text follows, then kCastEventEnd. code is a letter.
inline constexpr size_t kMaxCastEventStart = 48;
char* StartCastEvent(char* out, double seconds, char code);
inline constexpr std::string_view kCastEventEnd = "\"]\n";

// A whole file. Blank lines are skipped, and a last line without its newline that does
// not parse is taken as cut short by a writer that died, and left out. Throws
// CastFormatError.
CastRecording ReadCast(std::string_view text);

// Whether text starts like an asciicast v2 file: its first line is a header of version 2.
bool LooksLikeCast(std::string_view text);

}  // namespace quill

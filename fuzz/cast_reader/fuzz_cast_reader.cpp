// Reads arbitrary bytes as an asciicast file (an error, never a crash), and records them
// as a host's output, one event per read as the recorder writes them, each into just the
// room the decoder asks for: every event reads back with the project's reader, its text
// well-formed UTF-8, escaped exactly as the JSON writer escapes it.
//
// Input: byte 0 chooses the character set (bits 0-1), byte 1 seeds the read sizes; the
// whole input, those two bytes included, is also read as a recording.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../fuzz_support.h"
#include "record/cast_format.h"
#include "record/host_text.h"
#include "record/json_value.h"
#include "text/visible_text.h"

namespace {

using namespace quill;
using fuzz::Require;

void ReadAsRecording(std::string_view text) {
  try {
    const CastRecording recording = ReadCast(text);
    Require(recording.header.width >= 1 && recording.header.height >= 1, "header size positive");
    for (const CastEvent& event : recording.events) Require(event.time >= 0 && std::isfinite(event.time), "event time");
  } catch (const CastFormatError& error) {
    Require(error.Line() >= 1, "error line counted from 1");
  }
}

bool WellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t code;
    const size_t length = DecodeUtf8(text, code);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

void RecordAsHostOutput(const uint8_t* data, size_t size) {
  fuzz::InputHead head;
  if (!fuzz::TakeHead(data, size, head)) return;
  const auto lang = TLangType(head.settings & 3);
  HostTextDecoder decoder;
  std::string file = CastHeaderLine({}) + "\n";
  std::vector<std::string> texts;  // each event's text as written, escaped
  uint32_t seed = head.seed * 2654435761u + 1;
  while (size > 0) {
    const size_t n = fuzz::NextChunk(seed, size, 64);
    const auto line = std::make_unique<char[]>(kMaxCastEventStart + decoder.Room(n));
    char* const text = StartCastEvent(line.get(), 0.5, 'o');
    const char* const end = decoder.Decode({data, n}, lang, text);
    if (end != text) {
      texts.emplace_back(text, size_t(end - text));
      file.append(line.get(), size_t(end - line.get()));
      file += kCastEventEnd;
    }
    data += n;
    size -= n;
  }
  const CastRecording back = ReadCast(file);
  Require(back.events.size() == texts.size(), "every event reads back");
  for (size_t i = 0; i < texts.size(); ++i) {
    Require(WellFormedUtf8(back.events[i].data), "recorded text is UTF-8");
    std::string again;
    AppendJsonString(again, back.events[i].data);
    Require(again == '"' + texts[i] + '"', "recorded text escaped as the JSON writer escapes it");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsRecording(std::string_view(reinterpret_cast<const char*>(data), size));
  RecordAsHostOutput(data, size);
  return 0;
}

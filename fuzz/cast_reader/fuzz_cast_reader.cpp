// Reads arbitrary bytes as an asciicast file (an error, never a crash), and records them
// as a host's output: the recorded text is well-formed UTF-8 and reads back unchanged.
//
// Input: byte 0 chooses the character set (bits 0-1), byte 1 seeds the read sizes; the
// whole input, those two bytes included, is also read as a recording.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "../fuzz_support.h"
#include "record/cast_format.h"
#include "record/host_text.h"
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
  std::string text;
  uint32_t seed = head.seed * 2654435761u + 1;
  while (size > 0) {
    const size_t n = fuzz::NextChunk(seed, size, 64);
    decoder.Decode({data, n}, lang, text);
    data += n;
    size -= n;
  }
  Require(WellFormedUtf8(text), "recorded text is UTF-8");
  std::string file = CastHeaderLine({}) + "\n";
  AppendCastEvent(file, 0.5, "o", text);
  const CastRecording back = ReadCast(file);
  Require(back.events.size() == 1 && back.events[0].data == text, "recorded text reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsRecording(std::string_view(reinterpret_cast<const char*>(data), size));
  RecordAsHostOutput(data, size);
  return 0;
}

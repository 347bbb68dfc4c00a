#pragma once
// What the fuzz targets share: a session host that drops everything, the check that
// stops a run with the broken invariant's name, and the input cut into reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "session/core/session_host.h"

namespace quill::fuzz {

class NullHost final : public SessionHost {
 public:
  void SendBytes(const uint8_t*, int) override {}
  void Beep(BeepKind) override {}
  void LocalEchoChanged(bool) override {}
  void Repaint(const ScreenDamage&) override {}
  void ReceiveFailed(std::u16string_view) override {}
  void LogFailed(std::string_view) override {}
};

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The input's first two bytes (settings, a seed); data and size are left on the rest.
// False when the input is too short to have them.
struct InputHead {
  uint8_t settings;
  uint32_t seed;
};
inline bool TakeHead(const uint8_t*& data, size_t& size, InputHead& head) {
  if (size < 2) return false;
  head = {data[0], data[1]};
  data += 2;
  size -= 2;
  return true;
}

// The next read's size, 1 to `most` bytes of the `left` ones, from the input's seed.
inline size_t NextChunk(uint32_t& state, size_t left, size_t most) {
  state = state * 1103515245u + 12345u;
  return std::min(left, 1 + (state >> 16) % most);
}

}  // namespace quill::fuzz

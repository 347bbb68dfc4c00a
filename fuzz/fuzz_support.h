#pragma once
// What the fuzz targets share: a session host that drops everything, a tap that keeps
// receive buffers, the check that stops a run with the broken invariant's name, and the
// input cut into reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "session/core/receive_tap.h"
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

// Keeps every other read's buffer, as a recorder does, and gives back the one it kept
// before, its start written over as a buffer used before would be; collects every read.
class KeepingTap final : public ReceiveTap {
 public:
  ReceiveBuffer HostBytes(ReceiveBuffer buffer, std::span<const uint8_t> read, TLangType) override {
    seen.insert(seen.end(), read.begin(), read.end());
    if (++reads_ % 2) return buffer;
    std::swap(buffer, kept_);
    if (!buffer) buffer = std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize);
    std::memset(buffer.get(), 0xA4, 256);
    return buffer;
  }
  std::vector<uint8_t> seen;

 private:
  int reads_ = 0;
  ReceiveBuffer kept_;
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

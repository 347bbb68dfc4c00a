#pragma once
// What the fuzz targets share: a session host that drops everything, and the check that
// stops a run with the broken invariant's name.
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

}  // namespace quill::fuzz

#include "terminal/sgr_effect.h"

#include <cstring>

namespace quill {

namespace {

constexpr uint32_t kSgrActionCount = 48;

// Values without an entry (2, 22, 24, 25, 27, 49 and the rest) change nothing.
constexpr auto kSgrActions = [] {
  std::array<SgrEffect, kSgrActionCount> table{};
  table[0] = {0, 0, 0, 7};
  table[1].setFlags = cfBold;
  table[4].setFlags = cfUnderline;
  table[5].setFlags = cfBlink;
  table[7].setFlags = cfReverse;
  table[8].keepFlags = 0;
  table[10].keepFlags = uint16_t(~(cfAltFont | cfLineDrawing));
  table[11].setFlags = cfAltFont;
  table[12].setFlags = cfLineDrawing;
  table[38].setFlags = cfUnderline;
  table[39].keepFlags = uint16_t(~cfUnderline);
  for (uint8_t index = 0; index < 8; ++index) {
    table[30 + index] = {0xFFFF, 0, 0xF0, index};
    table[40 + index] = {0xFFFF, 0, 0x0F, uint8_t(index * 16)};
  }
  return table;
}();

SgrEffect Then(SgrEffect effect, uint32_t value) {
  return value < kSgrActionCount ? effect.Then(kSgrActions[value]) : effect;
}

// Up to eight bytes in one word, all of them: given the length, no two inputs share it.
uint64_t Pack(std::span<const uint8_t> params) {
  const uint8_t* bytes = params.data();
  const size_t n = params.size();
  if (n < 4) return bytes[0] | uint32_t(bytes[n / 2]) << 8 | uint32_t(bytes[n - 1]) << 16;
  uint32_t head;
  uint32_t tail;
  std::memcpy(&head, bytes, sizeof head);
  std::memcpy(&tail, bytes + n - 4, sizeof tail);
  return head | uint64_t(tail) << 32;
}

}  // namespace

SgrEffect SgrEffectOf(std::span<const uint8_t> params) {
  SgrEffect effect;
  uint32_t value = 0;  // wraps modulo 2^32, as ParseNumber does
  for (const uint8_t b : params) {
    if (b >= '0' && b <= '9') {
      value = value * 10 + uint32_t(b - '0');
    } else if (b == ';') {
      effect = Then(effect, value);
      value = 0;
    } else {
      break;
    }
  }
  return Then(effect, value);
}

SgrEffect SgrEffectCache::Get(std::span<const uint8_t> params) {
  if (params.empty() || params.size() > 8) return SgrEffectOf(params);
  const uint64_t packed = Pack(params);
  Entry& entry = entries_[size_t((packed * 0x9E3779B97F4A7C15ull) >> 56)];
  if (entry.packed != packed || entry.length != params.size())
    entry = {packed, uint16_t(params.size()), SgrEffectOf(params)};
  return entry.effect;
}

}  // namespace quill

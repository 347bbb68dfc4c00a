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

uint64_t PackSgrParameters(std::span<const uint8_t> params) {
  uint64_t packed = 0;
  std::memcpy(&packed, params.data(), params.size());
  return packed;
}

SgrEffect SgrEffectCache::Get(std::span<const uint8_t> params) {
  if (params.empty() || params.size() > 8) return SgrEffectOf(params);
  return Get(PackSgrParameters(params), uint32_t(params.size()));
}

SgrEffect SgrEffectCache::Miss(Entry* set, uint64_t packed, uint32_t length) {
  uint8_t bytes[8];
  std::memcpy(bytes, &packed, sizeof bytes);
  set[1] = set[0];
  set[0] = {packed, uint16_t(length), SgrEffectOf({bytes, length})};
  return set[0].effect;
}

}  // namespace quill

#pragma once
// What the parameters of an SGR sequence do to the pen, as masks, and a small cache of
// them: colour-heavy hosts send the same few sequences over and over.
#include <array>
#include <cstdint>
#include <span>

#include "terminal/screen_cell.h"

namespace quill {

// The pen's flags and colour are each kept under a mask, then bits are set; one
// parameter or a whole sequence of them has this form.
struct SgrEffect {
  uint16_t keepFlags = 0xFFFF;
  uint16_t setFlags = 0;
  uint8_t keepColour = 0xFF;
  uint8_t setColour = 0;

  CellAttribute AppliedTo(CellAttribute pen) const {
    return {uint16_t((pen.flags & keepFlags) | setFlags), uint8_t((pen.colour & keepColour) | setColour)};
  }
  // This effect followed by next, as one.
  SgrEffect Then(const SgrEffect& next) const {
    return {uint16_t(keepFlags & next.keepFlags), uint16_t((setFlags & next.keepFlags) | next.setFlags),
            uint8_t(keepColour & next.keepColour), uint8_t((setColour & next.keepColour) | next.setColour)};
  }
};

// The effect of the parameters after '[': each ends at ';', the last one at the end or
// at the first byte that is neither a digit nor ';'. Values are taken modulo 2^32.
SgrEffect SgrEffectOf(std::span<const uint8_t> params);

class SgrEffectCache {
 public:
  // SgrEffectOf(params), looked up when the same parameters came lately.
  SgrEffect Get(std::span<const uint8_t> params);

 private:
  struct Entry {
    uint64_t packed = 0;
    uint16_t length = 0;  // 0: empty
    SgrEffect effect;
  };
  std::array<Entry, 256> entries_{};
};

}  // namespace quill

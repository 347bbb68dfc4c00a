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

// Parameters of up to eight bytes as one little-endian word, zeros after them: the
// form the cache is keyed on, and the receive path reads them in.
uint64_t PackSgrParameters(std::span<const uint8_t> params);

class SgrEffectCache {
 public:
  // SgrEffectOf(params), looked up when the same parameters came lately.
  SgrEffect Get(std::span<const uint8_t> params);
  // The same for length (1 to 8) bytes packed by PackSgrParameters.
  SgrEffect Get(uint64_t packed, uint32_t length) {
    Entry* const set = sets_[size_t((packed * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits))].data();
    if (set[0].packed == packed && set[0].length == length) [[likely]]
      return set[0].effect;
    if (set[1].packed == packed && set[1].length == length) return set[1].effect;
    return Miss(set, packed, length);
  }

 private:
  // Two entries a set, the newer first: two sequences sharing a set do not push each
  // other out.
  static constexpr int kSetBits = 8;
  struct Entry {
    uint64_t packed = 0;
    uint16_t length = 0;  // 0: empty
    SgrEffect effect;
  };
  static SgrEffect Miss(Entry* set, uint64_t packed, uint32_t length);
  std::array<std::array<Entry, 2>, size_t(1) << kSetBits> sets_{};
};

}  // namespace quill

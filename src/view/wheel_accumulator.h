#pragma once
// Wheel turns to notches. High-resolution wheels and touchpads send deltas below one
// notch (120 units); they are added up so that every 120 units count as one notch,
// whatever their sign, instead of each small delta counting as none.
#include <cstdlib>

namespace quill {

class WheelAccumulator {
 public:
  static constexpr int kNotch = 120;

  // Adds an angle delta (eighths of a degree); returns the whole notches reached.
  int AddAngle(int delta) { return Take(angle_, delta, kNotch); }
  // Adds a pixel delta; returns the whole lines of lineHeight pixels reached.
  int AddPixels(int delta, int lineHeight) { return lineHeight > 0 ? Take(pixels_, delta, lineHeight) : 0; }

 private:
  static int Take(int& sum, int delta, int unit) {
    sum += delta;
    const int whole = sum / unit;  // towards zero: the rest keeps its sign
    sum -= whole * unit;
    return whole;
  }

  int angle_ = 0;
  int pixels_ = 0;
};

}  // namespace quill

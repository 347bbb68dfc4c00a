#include "app/font_zoom.h"

#include <algorithm>
#include <array>

#include "app/settings_store.h"

namespace quill {

namespace {

// Steps of a point while small, wider as the text grows, as type sizes go.
constexpr std::array<int32_t, 18> kSizes = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72};
static_assert(kSizes.front() == kMinFontSize && kSizes.back() == kMaxFontSize);

}  // namespace

int32_t ZoomedFontSize(int32_t points, int step) {
  if (step > 0) {
    const auto up = std::upper_bound(kSizes.begin(), kSizes.end(), points);
    return up == kSizes.end() ? std::min(points, kMaxFontSize) : *up;
  }
  const auto down = std::lower_bound(kSizes.begin(), kSizes.end(), points);
  return down == kSizes.begin() ? std::max(points, kMinFontSize) : *(down - 1);
}

}  // namespace quill

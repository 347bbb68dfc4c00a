#pragma once
// The font sizes Zoom In and Zoom Out step through.
#include <cstdint>

namespace quill {

// The next size up (step > 0) or down (step < 0) from points, in points, held within
// kMinFontSize..kMaxFontSize: at an end of the range the size stays.
int32_t ZoomedFontSize(int32_t points, int step);

}  // namespace quill

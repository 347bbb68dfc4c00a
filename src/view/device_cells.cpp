#include "view/device_cells.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quill {

double PaintRatio(double deviceRatio) { return std::max(1.0, std::round(deviceRatio * 4) / 4); }

int LogicalCellLength(int deviceLength, double paintRatio) {
  const int quarters = int(std::lround(paintRatio * 4));
  const int step = 4 / std::gcd(quarters, 4);  // logical pixels per whole number of device pixels
  const int least = (deviceLength * 4 + quarters - 1) / quarters;
  return (least + step - 1) / step * step;
}

}  // namespace quill

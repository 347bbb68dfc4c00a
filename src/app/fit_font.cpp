#include "app/fit_font.h"

namespace quill {

int LargestFittingSize(int smallest, int largest, int roomWidth, int roomHeight, int cols, int rows,
                       const std::function<CellBox(int)>& cellAt) {
  const auto fits = [&](int size) {
    const CellBox cell = cellAt(size);
    return long(cell.width) * cols <= roomWidth && long(cell.height) * rows <= roomHeight;
  };
  // Bisection: each size is measured by making its font.
  int lo = smallest, hi = largest;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace quill

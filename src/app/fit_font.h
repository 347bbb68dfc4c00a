#pragma once
// Scale to Window: the font size whose terminal grid fills the room the window gives it.
#include <functional>

namespace quill {

struct CellBox {
  int width = 0;
  int height = 0;
};

// The largest size in [smallest, largest] whose grid of cols x rows cells of cellAt(size)
// fits in roomWidth x roomHeight; smallest when none does. Cells grow with the size.
int LargestFittingSize(int smallest, int largest, int roomWidth, int roomHeight, int cols, int rows,
                       const std::function<CellBox(int)>& cellAt);

}  // namespace quill

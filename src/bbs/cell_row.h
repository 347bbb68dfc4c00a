#pragma once
// One row of the screen model as text that still knows where each character sits and
// how it is drawn: what recognisers need to hit-test and paint what they find.
#include <string>
#include <vector>

#include "terminal/screen_cell.h"

namespace quill {

class Terminal;

struct CellRow {
  std::u16string text;                // one unit per narrow cell or double-width character
  std::vector<int> cols;              // per unit: the column it starts at
  std::vector<CellAttribute> attrs;   // per unit: its (left) cell's attribute
  int width = 0;                      // the row's columns

  // The unit at or covering column col; text.size() when none.
  size_t UnitAt(int col) const;
  // The last column unit `unit` covers (the right half of a double-width character).
  int EndCol(size_t unit) const { return (unit + 1 < cols.size() ? cols[unit + 1] : width) - 1; }
};

// Ring line `line`, columns 0 to FCols - 1: a double-width character once, its right
// half and a pending lead byte nothing, code 0 a space.
CellRow ReadCellRow(const Terminal& terminal, int line);

}  // namespace quill

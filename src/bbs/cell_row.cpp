#include "bbs/cell_row.h"

#include <algorithm>

#include "terminal/terminal.h"

namespace quill {

size_t CellRow::UnitAt(int col) const {
  const auto after = std::upper_bound(cols.begin(), cols.end(), col);
  return after == cols.begin() ? text.size() : size_t(after - cols.begin()) - 1;
}

CellRow ReadCellRow(const Terminal& terminal, int line) {
  CellRow row;
  row.width = terminal.FCols;
  for (int col = 0; col < terminal.FCols; ++col) {
    const ScreenCell& cell = terminal.Cell(line, col);
    if (cell.ch.kind == ckWideRight || cell.ch.kind == ckLeadPending) continue;
    row.text += ShownCode(cell.ch);
    row.cols.push_back(col);
    row.attrs.push_back(cell.attr);
  }
  return row;
}

}  // namespace quill

#include "cli/screen_output.h"

#include "text/visible_text.h"

namespace quill {

namespace {

// The cells the window shows: its rows (the live screen unless scrolled back) and
// its columns (from the pan offset).
const ScreenCell& WindowCell(const Terminal& terminal, int row, int col) {
  return terminal.Cell(terminal.ViewRingIndex(row), terminal.View().Col() + col);
}

void AppendJsonCell(std::string& out, const ScreenCell& cell) {
  out += "{\"kind\":" + std::to_string(cell.ch.kind);
  out += ",\"code\":" + std::to_string(cell.ch.code);
  out += ",\"lead\":" + std::to_string(cell.ch.lead);
  out += ",\"trail\":" + std::to_string(cell.ch.trail);
  out += ",\"flags\":" + std::to_string(cell.attr.flags);
  out += ",\"colour\":" + std::to_string(cell.attr.colour);
  out += '}';
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) AppendUtf8(out, unit);  // a surrogate alone becomes U+FFFD
  return out;
}

std::string ScreenText(const Terminal& terminal) {
  std::string out;
  for (int row = 0; row < terminal.FRows; ++row) {
    const size_t lineStart = out.size();
    for (int col = 0; col < terminal.FCols; ++col) {
      const CellChar& ch = WindowCell(terminal, row, col).ch;
      if (ch.kind == ckWideRight || ch.kind == ckLeadPending) continue;
      AppendVisible(out, ShownCode(ch));
    }
    const size_t end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos || end < lineStart ? lineStart : end + 1);
    out += '\n';
  }
  return out;
}

std::string ScreenCellsJson(const Terminal& terminal) {
  std::string out = "{\"cursor\":[" + std::to_string(terminal.FCursorCol) + "," +
                    std::to_string(terminal.FCursorRow) + "],";
  out += "\"pen\":{\"flags\":" + std::to_string(terminal.FPen.flags) +
         ",\"colour\":" + std::to_string(terminal.FPen.colour) + "},";
  out += "\"margins\":[" + std::to_string(terminal.FTopMargin) + "," + std::to_string(terminal.FBottomMargin) + "],";
  out += "\"rows\":[";
  for (int row = 0; row < terminal.FRows; ++row) {
    out += row == 0 ? "\n[" : ",\n[";
    for (int col = 0; col < terminal.FCols; ++col) {
      if (col > 0) out += ',';
      AppendJsonCell(out, WindowCell(terminal, row, col));
    }
    out += ']';
  }
  out += "]}\n";
  return out;
}

}  // namespace quill

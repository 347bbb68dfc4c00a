#include "export/html_screen.h"

#include <cstdio>

#include "terminal/cell_colours.h"
#include "terminal/terminal.h"
#include "text/visible_text.h"

namespace quill {

namespace {

// What a span carries: the colours shown, and bold and underline.
struct SpanStyle {
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool bold = false;
  bool underline = false;
  bool operator==(const SpanStyle&) const = default;
};

SpanStyle StyleOf(const CellAttribute& attr) {
  const CellColours c = ColoursOf(attr, false);
  return {c.fg, c.bg, (attr.flags & cfBold) != 0, (attr.flags & cfUnderline) != 0};
}

std::string Hex(uint8_t index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", unsigned(kPaletteRgb[index & 0x0F]));
  return text;
}

// twoCells: a character the host's code page makes double-width that Unicode does not
// (box drawing, some symbols), held to two columns so the rows stay aligned.
std::string OpenSpan(const SpanStyle& s, bool twoCells = false) {
  std::string out = "<span style=\"color:" + Hex(s.fg) + ";background-color:" + Hex(s.bg);
  if (s.bold) out += ";font-weight:bold";
  if (s.underline) out += ";text-decoration:underline";
  if (twoCells) out += ";display:inline-block;width:2ch";
  return out + "\">";
}

void AppendEscaped(std::string& out, char16_t code) {
  switch (code) {
    case u'&':
      out += "&amp;";
      break;
    case u'<':
      out += "&lt;";
      break;
    case u'>':
      out += "&gt;";
      break;
    default:
      // A control character would be lost or break the page: shown as a blank.
      AppendUtf8(out, IsHiddenControl(code) ? u' ' : code);
  }
}

}  // namespace

std::string ScreenHtml(const Terminal& terminal) {
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Screen</title>\n</head>\n"
      "<body style=\"background-color:" + Hex(0) + "\">\n<pre style=\"font-family:monospace\">";
  const int viewCol = terminal.View().Col();
  for (int row = 0; row < terminal.FRows; ++row) {
    const int line = terminal.ViewRingIndex(row);
    SpanStyle open;
    bool spanOpen = false;
    for (int col = 0; col < terminal.FCols; ++col) {
      const ScreenCell& cell = terminal.Cell(line, viewCol + col);
      const SpanStyle style = StyleOf(cell.attr);
      const bool wide = cell.ch.kind == ckWideLeft && col + 1 < terminal.FCols;
      if (wide && !IsWideChar(ShownCode(cell.ch))) {
        if (spanOpen) out += "</span>";
        out += OpenSpan(style, true);
        AppendEscaped(out, ShownCode(cell.ch));
        out += "</span>";
        spanOpen = false;
        ++col;
        continue;
      }
      if (!spanOpen || !(style == open)) {
        if (spanOpen) out += "</span>";
        out += OpenSpan(style);
        open = style;
        spanOpen = true;
      }
      // A double-width character is written once, in its left half's colours; its
      // right half, and a half or lead byte alone, are a blank.
      if (wide) {
        AppendEscaped(out, ShownCode(cell.ch));
        ++col;
      } else {
        AppendEscaped(out, cell.ch.kind == ckNarrow ? ShownCode(cell.ch) : u' ');
      }
    }
    if (spanOpen) out += "</span>";
    out += '\n';
  }
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace quill

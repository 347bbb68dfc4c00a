#include "export/ansi_screen.h"

#include <algorithm>

#include "terminal/terminal.h"
#include "text/visible_text.h"

namespace quill {

namespace {

constexpr CellAttribute kDefaultPen{0, 7};

// Flags an SGR parameter sets, and that parameter.
constexpr std::pair<uint16_t, int> kSgrFlags[] = {
    {cfBold, 1}, {cfUnderline, 4}, {cfBlink, 5}, {cfReverse, 7}, {cfAltFont, 11}, {cfLineDrawing, 12}};
constexpr uint16_t kSgrFlagMask = cfBold | cfUnderline | cfBlink | cfReverse | cfAltFont | cfLineDrawing;

// The escape sequences that take the pen from `from` to `to`. SGR has no way to
// clear one flag here (22, 24, 25, 27 change nothing), so a cleared flag starts over
// from SGR 0; the bright background is the ESC [=nD form.
std::string PenChange(CellAttribute from, CellAttribute to) {
  std::string params;
  const auto add = [&params](int value) {
    if (!params.empty()) params += ';';
    params += std::to_string(value);
  };
  if ((from.flags & kSgrFlagMask & ~to.flags) != 0) {
    add(0);
    from = kDefaultPen;
  }
  for (const auto& [flag, value] : kSgrFlags)
    if ((to.flags & flag) && !(from.flags & flag)) add(value);
  // Colour indexes 8 to 15 have no SGR code here: the ESC [=nF and ESC [=nG forms.
  const int fg = to.colour & 0x0F;
  const int bg = to.colour >> 4;
  const bool fgChanged = fg != (from.colour & 0x0F);
  const bool bgChanged = bg != (from.colour >> 4);
  if (fgChanged && fg < 8) add(30 + fg);
  if (bgChanged && bg < 8) add(40 + bg);
  std::string out = params.empty() ? std::string() : "\x1b[" + params + "m";
  if (fgChanged && fg >= 8) out += "\x1b[=" + std::to_string(fg) + "F";
  if (bgChanged && bg >= 8) out += "\x1b[=" + std::to_string(bg) + "G";
  const bool bright = to.flags & cfBrightBackground;
  if (bright != bool(from.flags & cfBrightBackground)) out += bright ? "\x1b[=1D" : "\x1b[=0D";
  return out;
}

// A blank whose foreground shows nowhere: no reverse, no underline.
bool IsBlank(const ScreenCell& cell) {
  return cell.ch.kind == ckNarrow && ShownCode(cell.ch) == u' ' && !(cell.attr.flags & (cfReverse | cfUnderline));
}

// A blank that looks like the empty screen: left out at a row's end.
bool IsPlainBlank(const ScreenCell& cell) {
  return IsBlank(cell) && (cell.attr.colour & 0xF0) == 0 && cell.attr.flags == 0;
}

// The pen to write a blank with: its foreground shows nowhere, so whichever of the
// pen's and its own needs the shorter change.
CellAttribute BlankPen(CellAttribute pen, CellAttribute blank) {
  const CellAttribute keep{blank.flags, uint8_t((blank.colour & 0xF0) | (pen.colour & 0x0F))};
  return PenChange(pen, keep).size() <= PenChange(pen, blank).size() ? keep : blank;
}

// Walks a rectangle of window cells row by row, telling the sink each character with
// its pen, each pen change and each line break.
template <class Sink>
void WriteCells(const Terminal& terminal, int left, int top, int right, int bottom, Sink& sink) {
  CellAttribute pen = kDefaultPen;
  const auto setPen = [&](CellAttribute attr) {
    const std::string change = PenChange(pen, attr);
    if (!change.empty()) sink.Escape(change);
    pen = attr;
  };
  const int viewCol = terminal.View().Col();
  for (int row = top; row <= bottom; ++row) {
    if (row > top) sink.LineBreak();
    const int line = terminal.ViewRingIndex(row);
    const auto cell = [&](int col) -> const ScreenCell& { return terminal.Cell(line, viewCol + col); };
    int end = right;
    while (end >= left && IsPlainBlank(cell(end))) --end;
    // A double-width character shows over a right half overwritten by a blank.
    if (end >= left && end < right && cell(end).ch.kind == ckWideLeft) ++end;
    for (int col = left; col <= end; ++col) {
      const ScreenCell& c = cell(col);
      setPen(IsBlank(c) ? BlankPen(pen, c.attr) : c.attr);
      if (c.ch.kind == ckWideLeft && col < end) {
        sink.Wide(c, cell(col + 1), setPen);
        ++col;
      } else if (c.ch.kind == ckNarrow) {
        sink.Narrow(c);
      } else if (c.ch.kind == ckLeadPending && col == end) {
        sink.Pending(c);  // anything after it would complete it
      } else {
        sink.Narrow(ScreenCell{CellChar{}, c.attr});  // half a character, a pending lead: a blank
      }
    }
  }
  setPen(kDefaultPen);
}

// Bytes in the session's character set.
class ByteSink {
 public:
  explicit ByteSink(TLangType lang) : lang_(lang) {}

  void Escape(const std::string& change) { out += change; }
  void LineBreak() { out += "\r\n"; }
  void Narrow(const ScreenCell& cell) {
    const char16_t code = ShownCode(cell.ch);
    if (lang_ == TLangType::UTF8)
      AppendUtf8(out, code);
    else
      Byte(code < 0x80 ? uint8_t(code) : cell.ch.lead);  // a single-byte Japanese character keeps its byte
  }
  // A lead byte left alone at the end of a row stays alone when replayed.
  void Pending(const ScreenCell& cell) {
    if (lang_ == TLangType::UTF8)
      out += ' ';
    else
      Byte(cell.ch.lead);
  }
  template <class SetPen>
  void Wide(const ScreenCell& left, const ScreenCell& right, SetPen& setPen) {
    if (lang_ == TLangType::UTF8) {
      AppendUtf8(out, ShownCode(left.ch));
      return;
    }
    // Each byte in its own cell's colours, as BBS pictures colour the halves.
    Byte(left.ch.lead);
    setPen(right.attr);
    Byte(left.ch.trail);
  }

  std::string out;

 private:
  // A byte of a double-byte session as the host sent it: 255 doubled, as Telnet
  // carries it, so a replay reads it as text.
  void Byte(uint8_t b) {
    out += char(b);
    if (b == 255) out += char(b);
  }

  TLangType lang_;
};

// UTF-16 text with ESC spelled as the editor's escape key.
class EditorSink {
 public:
  explicit EditorSink(char16_t escape) : escape_(escape) {}

  void Escape(const std::string& change) {
    for (const char c : change) out += c == '\x1b' ? escape_ : char16_t(c);
  }
  void LineBreak() { out += u"\r\n"; }
  void Narrow(const ScreenCell& cell) { out += ShownCode(cell.ch); }
  void Pending(const ScreenCell&) { out += u' '; }
  template <class SetPen>
  void Wide(const ScreenCell& left, const ScreenCell&, SetPen&) {
    out += ShownCode(left.ch);
  }

  std::u16string out;

 private:
  char16_t escape_;
};

}  // namespace

std::string ScreenAnsi(const Terminal& terminal) {
  ByteSink sink(terminal.LangType);
  WriteCells(terminal, 0, 0, terminal.FCols - 1, terminal.FRows - 1, sink);
  return std::move(sink.out);
}

std::u16string SelectionAnsi(const Terminal& terminal, const Selection& s, char16_t escape) {
  if (!s.FSelActive || s.FSelLeft < 0 || s.FSelTop < 0 || s.FSelRight < 0 || s.FSelBottom < 0) return {};
  EditorSink sink(escape);
  WriteCells(terminal, s.FSelLeft, s.FSelTop, std::min(s.FSelRight, terminal.FCols - 1),
             std::min(s.FSelBottom, terminal.FRows - 1), sink);
  return std::move(sink.out);
}

}  // namespace quill

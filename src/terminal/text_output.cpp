// Text output: one character of host text written at the cursor, decoded from UTF-8
// or assembled byte by byte from a Big5/GB/Big5-UAO double-byte pair in the cells
// themselves.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "charset/charset.h"
#include "terminal/terminal.h"

namespace quill {

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// A byte that the Telnet layer hands on as text: not a control byte, not IAC.
bool IsRunByte(uint8_t b) { return b >= 32 && b != 255; }

// The UTF-16 unit a strict UTF-8 conversion gives for one sequence of n bytes (n from
// Utf8SequenceLength of its first byte), or 0 for a malformed one: stray continuation
// bytes, bad continuations, overlong forms and encoded surrogates. A well-formed
// character beyond U+FFFF does not fit a cell and shows as U+FFFD.
[[gnu::always_inline]] inline char16_t DecodeUtf8(const uint8_t* s, int n) {
  switch (n) {
    case 1:
      return s[0] < 0x80 ? s[0] : 0;
    case 2:
      if (s[0] < 0xC2 || !IsContinuation(s[1])) return 0;
      return char16_t(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
    case 3: {
      if (!IsContinuation(s[1]) || !IsContinuation(s[2])) return 0;
      const uint32_t code = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
      if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
      return char16_t(code);
    }
    case 4: {
      if (!IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3])) return 0;
      const uint32_t code = ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
      return code >= 0x10000 && code <= 0x10FFFF ? kReplacementChar : 0;
    }
    default:
      return 0;  // five and six byte forms are not UTF-8 any more
  }
}

// With ChineseTrans on, a Big5 (or Big5-UAO) pair is shown as its GB counterpart and a
// GB pair as its Big5 counterpart, each decoded in the code page of the translated bytes.
char16_t DecodeTranslatedPair(TLangType lang, uint8_t lead, uint8_t trail) {
  const char pair[2] = {char(lead), char(trail)};
  const bool fromBig5 = lang != TLangType::GB;
  const std::string translated = fromBig5 ? Big5ToGB({pair, 2}, BaseCodePage(lang)) : GBToBig5({pair, 2});
  const std::u16string wide = CodePageToWide(translated, fromBig5 ? kCodePageGB : kCodePageBig5);
  return wide.empty() ? u'\0' : wide[0];
}

}  // namespace

int Utf8SequenceLength(uint8_t first) {
  if (first < 0xC0) return 1;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  if (first < 0xF8) return 4;
  if (first < 0xFC) return 5;
  return 6;
}

// Japanese or Korean text is marked by the pen that wrote the cell under the cursor or
// the cell left of it (flags holds both cells' flags); otherwise the session's own code
// page applies.
[[gnu::always_inline]] inline uint32_t Terminal::CodePageFor(uint16_t flags) const {
  if (flags & cfJapanese) return kCodePageJapanese;
  if (flags & cfKorean) return kCodePageKorean;
  return BaseCodePage(LangType);
}

// The code of a double-byte character, given the flags that choose its code page.
[[gnu::always_inline]] inline char16_t Terminal::DecodePair(uint16_t flags, uint8_t lead, uint8_t trail) const {
  const bool marked = (flags & (cfJapanese | cfKorean)) != 0;
  if (ChineseTrans && !marked) [[unlikely]]
    return DecodeTranslatedPair(LangType, lead, trail);
  return DecodeDoubleByte(CodePageFor(flags), lead, trail);
}

// DecodePair for the many pairs of one run: the session code page's table is looked up
// on the first unmarked pair and kept in pairs for the rest of the run.
[[gnu::always_inline]] inline char16_t Terminal::DecodePairInRun(uint16_t flags, uint8_t lead, uint8_t trail,
                                                                 const char16_t*& pairs) const {
  if (ChineseTrans || (flags & (cfJapanese | cfKorean))) [[unlikely]]
    return DecodePair(flags, lead, trail);
  if (pairs == nullptr) pairs = DoubleByteTable(CodePageFor(0));
  return pairs ? pairs[lead * 256 + trail] : u'\0';
}

// One byte of a Big5/GB session at column col: either the trail byte completing the
// lead pending on its left, or the start of a new character. Returns the code written,
// or -1 while a lead byte waits for its trail byte (nothing is shown, nor logged).
[[gnu::always_inline]] inline int32_t Terminal::PutDoubleByte(ScreenCell* line, int col, uint8_t b) {
  ScreenCell& cell = line[col];
  if (col >= 1 && line[col - 1].ch.kind == ckLeadPending) {
    CellChar& left = line[col - 1].ch;
    left.trail = b;
    left.code = DecodePair(cell.attr.flags | line[col - 1].attr.flags, left.lead, b);
    left.kind = ckWideLeft;
    cell.ch.kind = ckWideRight;
    return left.code;
  }
  cell.ch.lead = b;
  if (b >= 0x7F) {
    cell.ch.kind = ckLeadPending;
    return -1;
  }
  cell.ch.kind = ckNarrow;
  const uint16_t flags = cell.attr.flags | (col >= 1 ? line[col - 1].attr.flags : 0);
  // Bytes below 0x7F are ASCII in every base code page (950, 936 and Big5-UAO).
  cell.ch.code = flags & (cfJapanese | cfKorean) ? DecodeSingleByte(CodePageFor(flags), b) : b;
  return cell.ch.code;
}

// Writes characters from bytes[0] on the cursor row while each starts left of column
// limit, is complete and, for a run, is text; one character unless kRun. The first one
// always fits (the caller has wrapped and checked it). Returns the bytes consumed.
// Cursor, pen and line are kept in locals: the cell stores cannot change them.
template <bool kRun, bool kUtf8>
[[gnu::always_inline]] inline int Terminal::WriteOnRow(const uint8_t* bytes, int count, int limit, bool logText) {
  ScreenCell* line = Line(RingIndex(FCursorRow));
  const CellAttribute pen = FPen;
  uint32_t penBits;  // the attribute part as one word: one store per cell
  std::memcpy(&penBits, &pen, sizeof penBits);
  const auto setAttr = [&](int at) { std::memcpy(static_cast<void*>(&line[at].attr), &penBits, sizeof penBits); };
  int col = FCursorCol;
  int pos = 0;
  const auto finishCell = [&](int length, int32_t logged) {
    setAttr(col);
    col += 1;
    pos += length;
    if (logText && logged >= 0) owner_.LogChar(char16_t(logged));
  };
  if constexpr (kUtf8) {
    const auto putWide = [&](char16_t code, int length) {
      ScreenCell& cell = line[col];
      cell.ch.code = code;
      cell.ch.kind = ckWideLeft;
      setAttr(col);
      col += 1;
      line[col].ch.kind = ckWideRight;
      finishCell(length, code);
    };
    while (pos < count && col < limit) {
      const uint8_t first = bytes[pos];
      if (kRun && !IsRunByte(first)) break;
      if (first < 0x80) {
        // ASCII, and in a run the ASCII that follows it, in a loop of its own.
        uint8_t b = first;
        do {
          line[col].ch.kind = ckNarrow;
          line[col].ch.code = b;
          finishCell(1, b);
        } while (kRun && pos < count && col < limit && (b = bytes[pos]) - 0x20u < 0x60u);
      } else if (uint8_t(first - 0xE4) <= 0xE9 - 0xE4 && count - pos >= 3 && IsContinuation(bytes[pos + 1]) &&
                 IsContinuation(bytes[pos + 2])) {
        // U+4000..U+9FFF, the bulk of CJK text: never malformed, always wide.
        const char16_t code = char16_t(((first & 0x0Fu) << 12) | ((bytes[pos + 1] & 0x3Fu) << 6) | (bytes[pos + 2] & 0x3Fu));
        putWide(code, 3);
        if (kRun && !logText) {
          // The characters of the same block that follow it, each read as one word, in
          // a loop of their own: nearly all text of a Chinese screen. As many as the
          // row has room for and as leave a byte after the last word read.
          static_assert(std::endian::native == std::endian::little);
          const uint8_t* in = bytes + pos;
          ScreenCell* out = line + col;
          for (int n = std::min((count - pos - 1) / 3, (limit - col + 1) / 2); n > 0; --n) {
            uint32_t word;
            std::memcpy(&word, in, sizeof word);
            if (uint8_t(word - 0xE4) > 0xE9 - 0xE4 || (word & 0xC0C000u) != 0x808000u) break;
            const char16_t wide = char16_t(((word & 0x0Fu) << 12) | ((word >> 2) & 0xFC0u) | ((word >> 16) & 0x3Fu));
            out[0].ch.code = wide;
            out[0].ch.kind = ckWideLeft;
            std::memcpy(static_cast<void*>(&out[0].attr), &penBits, sizeof penBits);
            out[1].ch.kind = ckWideRight;
            std::memcpy(static_cast<void*>(&out[1].attr), &penBits, sizeof penBits);
            out += 2;
            in += 3;
          }
          pos = int(in - bytes);
          col = int(out - line);
        }
      } else {
        const int length = Utf8SequenceLength(first);
        if (length > count - pos) break;
        const char16_t code = DecodeUtf8(bytes + pos, length);
        if (IsWideChar(code)) {
          putWide(code, length);
        } else {
          line[col].ch.code = code;
          line[col].ch.kind = ckNarrow;
          finishCell(length, code);
        }
      }
      if (!kRun) break;
    }
  } else {
    const char16_t* pairs = nullptr;
    while (pos < count && col < limit) {
      const uint8_t first = bytes[pos];
      if (kRun && !IsRunByte(first)) break;
      if (kRun && first >= 0x7F && col + 1 < limit && count - pos >= 2 && IsRunByte(bytes[pos + 1]) &&
          (col == 0 || line[col - 1].ch.kind != ckLeadPending)) {
        // Lead and trail byte together on one row: the same cells as one byte at a time.
        const uint8_t trail = bytes[pos + 1];
        CellChar& left = line[col].ch;
        left.lead = first;
        left.trail = trail;
        setAttr(col);
        left.code = DecodePairInRun(line[col + 1].attr.flags | pen.flags, first, trail, pairs);
        left.kind = ckWideLeft;
        col += 1;
        line[col].ch.kind = ckWideRight;
        finishCell(2, left.code);
      } else {
        finishCell(1, PutDoubleByte(line, col, first));
      }
      if (!kRun) break;
    }
  }
  FCursorCol = col;
  return pos;
}

// PutText (one character, any byte) and PutTextRun (characters up to the next control
// byte or IAC) share this loop; each row is marked once and the caret once.
template <bool kRun, bool kUtf8>
int Terminal::PutChars(const uint8_t* bytes, int count) {
  const bool logText = owner_.IsLogging() && (owner_.LogType() & ltLogText);
  int invalidatedRow = -1;
  int pos = 0;
  bool incomplete = false;
  while (pos < count) {
    const uint8_t first = bytes[pos];
    if (kRun && !IsRunByte(first)) break;
    const int length = kUtf8 ? Utf8SequenceLength(first) : 1;
    if (length > count - pos) {
      // Held whole for the next read, also where it would be discarded: taken in
      // parts, its later bytes would run as controls, escapes or Telnet commands.
      incomplete = true;
      break;
    }
    if (FCursorCol >= LineCells - 1) {
      pos += length;  // beyond the last column text is discarded
    } else {
      if (FCursorCol >= FCols && AutoWrap) {
        FCursorCol = 0;
        FCursorRow += 1;
        ifScrollUp();
      }
      if (unsigned(FCursorRow) >= unsigned(FRows) || FCursorCol < 0) [[unlikely]]
        CursorRingLine();
      pos += WriteOnRow<kRun, kUtf8>(bytes + pos, count - pos, AutoWrap ? FCols : LineCells - 1, logText);
      if (FCursorRow != invalidatedRow) {
        invalidatedRow = FCursorRow;
        InvalidateRow(invalidatedRow);
      }
    }
    if (!kRun) break;
  }
  if (invalidatedRow >= 0) UpdateCaret();
  return incomplete && pos == 0 ? -1 : pos;
}

int Terminal::PutText(const uint8_t* bytes, int count) {
  if (LangType == TLangType::UTF8) return PutChars<false, true>(bytes, count);
  leadBytesStored_ = true;
  return PutChars<false, false>(bytes, count);
}

int Terminal::PutRun(const uint8_t* bytes, int count) {
  if (LangType == TLangType::UTF8) return PutChars<true, true>(bytes, count);
  leadBytesStored_ = true;
  return PutChars<true, false>(bytes, count);
}

}  // namespace quill

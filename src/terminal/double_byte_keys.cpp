#include "terminal/double_byte_keys.h"

#include "terminal/terminal.h"

namespace quill {

namespace {

// Columns first and first + 1 of the cursor row hold one double-width character.
bool WideCharacterAt(const Terminal& term, int first) {
  if (first < 0 || first + 1 >= Terminal::LineCells) return false;
  const int line = term.RingIndex(term.FCursorRow);
  return term.Cell(line, first).ch.kind == ckWideLeft && term.Cell(line, first + 1).ch.kind == ckWideRight;
}

}  // namespace

std::string DoubleByteKeyBytes(const Terminal& term, CursorKey key, std::string_view sequence) {
  std::string bytes(sequence);
  if (term.LangType == TLangType::UTF8 || term.FCursorRow < 0 || term.FCursorRow >= term.FRows) return bytes;
  const bool leftward = key == CursorKey::Left || key == CursorKey::Backspace;
  const int first = leftward ? term.FCursorCol - 2 : term.FCursorCol;
  if (WideCharacterAt(term, first)) bytes += sequence;
  return bytes;
}

}  // namespace quill

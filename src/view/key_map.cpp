#include "view/key_map.h"

#include <Qt>

namespace quill {

std::string_view KeyBytes(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return "\x1b[I";
    case Qt::Key_PageDown: return "\x1b[G";
    case Qt::Key_End: return "\x1b[F";
    case Qt::Key_Home: return "\x1b[H";
    case Qt::Key_Left: return "\x1b[D";
    case Qt::Key_Up: return "\x1b[A";
    case Qt::Key_Right: return "\x1b[C";
    case Qt::Key_Down: return "\x1b[B";
    case Qt::Key_Insert: return "\x1b[L";
    case Qt::Key_Delete: return "\x7f";
    default: break;
  }
  // F1 to F12: ESC [ M to ESC [ X.
  static constexpr char kFunctionKeys[12][4] = {"\x1b[M", "\x1b[N", "\x1b[O", "\x1b[P", "\x1b[Q", "\x1b[R",
                                                "\x1b[S", "\x1b[T", "\x1b[U", "\x1b[V", "\x1b[W", "\x1b[X"};
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return {kFunctionKeys[qtKey - Qt::Key_F1], 3};
  return {};
}

std::optional<CursorKey> DoubleByteCursorKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return CursorKey::Left;
    case Qt::Key_Right: return CursorKey::Right;
    case Qt::Key_Delete: return CursorKey::Delete;
    default: return std::nullopt;
  }
}

std::string BrowseKeyBytes(const std::vector<BrowseKey>& keys) {
  std::string bytes;
  for (const BrowseKey key : keys) {
    switch (key) {
      case BrowseKey::Up: bytes += KeyBytes(Qt::Key_Up); break;
      case BrowseKey::Down: bytes += KeyBytes(Qt::Key_Down); break;
      case BrowseKey::Left: bytes += KeyBytes(Qt::Key_Left); break;
      case BrowseKey::PageUp: bytes += KeyBytes(Qt::Key_PageUp); break;
      case BrowseKey::PageDown: bytes += KeyBytes(Qt::Key_PageDown); break;
      case BrowseKey::Enter: bytes += '\r'; break;
      case BrowseKey::Space: bytes += ' '; break;
    }
  }
  return bytes;
}

}  // namespace quill

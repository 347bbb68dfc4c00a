#include "view/box_lines.h"

#include <QPainter>
#include <algorithm>
#include <initializer_list>

namespace quill {

namespace {

// Light and heavy lines: the weight of each arm from the centre, 2 bits each
// (0 none, 1 light, 2 heavy), in the order left, right, up, down.
constexpr uint8_t Arms(int l, int r, int u, int d) { return uint8_t(l | r << 2 | u << 4 | d << 6); }

constexpr uint8_t kArms[0x80] = {
    // 2500 ─ ━ │ ┃, then four pairs of dashed lines (glyphs)
    Arms(1, 1, 0, 0), Arms(2, 2, 0, 0), Arms(0, 0, 1, 1), Arms(0, 0, 2, 2), 0, 0, 0, 0, 0, 0, 0, 0,
    // 250C ┌ ┍ ┎ ┏ ┐ ┑ ┒ ┓ └ ┕ ┖ ┗ ┘ ┙ ┚ ┛
    Arms(0, 1, 0, 1), Arms(0, 2, 0, 1), Arms(0, 1, 0, 2), Arms(0, 2, 0, 2), Arms(1, 0, 0, 1), Arms(2, 0, 0, 1),
    Arms(1, 0, 0, 2), Arms(2, 0, 0, 2), Arms(0, 1, 1, 0), Arms(0, 2, 1, 0), Arms(0, 1, 2, 0), Arms(0, 2, 2, 0),
    Arms(1, 0, 1, 0), Arms(2, 0, 1, 0), Arms(1, 0, 2, 0), Arms(2, 0, 2, 0),
    // 251C ├ ┝ ┞ ┟ ┠ ┡ ┢ ┣
    Arms(0, 1, 1, 1), Arms(0, 2, 1, 1), Arms(0, 1, 2, 1), Arms(0, 1, 1, 2), Arms(0, 1, 2, 2), Arms(0, 2, 2, 1),
    Arms(0, 2, 1, 2), Arms(0, 2, 2, 2),
    // 2524 ┤ ┥ ┦ ┧ ┨ ┩ ┪ ┫
    Arms(1, 0, 1, 1), Arms(2, 0, 1, 1), Arms(1, 0, 2, 1), Arms(1, 0, 1, 2), Arms(1, 0, 2, 2), Arms(2, 0, 2, 1),
    Arms(2, 0, 1, 2), Arms(2, 0, 2, 2),
    // 252C ┬ ┭ ┮ ┯ ┰ ┱ ┲ ┳
    Arms(1, 1, 0, 1), Arms(2, 1, 0, 1), Arms(1, 2, 0, 1), Arms(2, 2, 0, 1), Arms(1, 1, 0, 2), Arms(2, 1, 0, 2),
    Arms(1, 2, 0, 2), Arms(2, 2, 0, 2),
    // 2534 ┴ ┵ ┶ ┷ ┸ ┹ ┺ ┻
    Arms(1, 1, 1, 0), Arms(2, 1, 1, 0), Arms(1, 2, 1, 0), Arms(2, 2, 1, 0), Arms(1, 1, 2, 0), Arms(2, 1, 2, 0),
    Arms(1, 2, 2, 0), Arms(2, 2, 2, 0),
    // 253C ┼ ┽ ┾ ┿ ╀ ╁ ╂ ╃ ╄ ╅ ╆ ╇ ╈ ╉ ╊ ╋
    Arms(1, 1, 1, 1), Arms(2, 1, 1, 1), Arms(1, 2, 1, 1), Arms(2, 2, 1, 1), Arms(1, 1, 2, 1), Arms(1, 1, 1, 2),
    Arms(1, 1, 2, 2), Arms(2, 1, 2, 1), Arms(1, 2, 2, 1), Arms(2, 1, 1, 2), Arms(1, 2, 1, 2), Arms(2, 2, 2, 1),
    Arms(2, 2, 1, 2), Arms(2, 1, 2, 2), Arms(1, 2, 2, 2), Arms(2, 2, 2, 2),
    // 254C dashed (glyphs); 2550..256C double lines are below; 256D rounded and 2571
    // diagonals are glyphs
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 2574 ╴ ╵ ╶ ╷ ╸ ╹ ╺ ╻ ╼ ╽ ╾ ╿
    Arms(1, 0, 0, 0), Arms(0, 0, 1, 0), Arms(0, 1, 0, 0), Arms(0, 0, 0, 1), Arms(2, 0, 0, 0), Arms(0, 0, 2, 0),
    Arms(0, 2, 0, 0), Arms(0, 0, 0, 2), Arms(1, 2, 0, 0), Arms(0, 0, 1, 2), Arms(2, 1, 0, 0), Arms(0, 0, 2, 1),
};
static_assert(kArms[0x7F] == Arms(0, 0, 2, 1));

// Double lines as strokes between named positions across the box: the edges (kLo, kHi),
// the centre (kMid), and the two rails of a double line either side of it (kNear on
// the left or top, kFar on the right or bottom).
enum Pos : uint8_t { kLo, kNear, kMid, kFar, kHi };
struct Stroke {
  bool horizontal;
  Pos at;          // the row (horizontal) or column (vertical) of the stroke
  Pos from, to;
};
constexpr Stroke H(Pos y, Pos x1, Pos x2) { return {true, y, x1, x2}; }
constexpr Stroke V(Pos x, Pos y1, Pos y2) { return {false, x, y1, y2}; }

struct DoubleLine {
  Stroke strokes[8];
  int count;
};

template <class... S>
constexpr DoubleLine D(S... s) {
  return {{s...}, int(sizeof...(s))};
}

// U+2550..U+256C.
const DoubleLine kDoubleLines[] = {
    D(H(kNear, kLo, kHi), H(kFar, kLo, kHi)),                                            // ═
    D(V(kNear, kLo, kHi), V(kFar, kLo, kHi)),                                            // ║
    D(H(kNear, kMid, kHi), H(kFar, kMid, kHi), V(kMid, kNear, kHi)),                     // ╒
    D(H(kMid, kNear, kHi), V(kNear, kMid, kHi), V(kFar, kMid, kHi)),                     // ╓
    D(H(kNear, kNear, kHi), V(kNear, kNear, kHi), H(kFar, kFar, kHi), V(kFar, kFar, kHi)),  // ╔
    D(H(kNear, kLo, kMid), H(kFar, kLo, kMid), V(kMid, kNear, kHi)),                     // ╕
    D(H(kMid, kLo, kFar), V(kNear, kMid, kHi), V(kFar, kMid, kHi)),                      // ╖
    D(H(kNear, kLo, kFar), V(kFar, kNear, kHi), H(kFar, kLo, kNear), V(kNear, kFar, kHi)),  // ╗
    D(H(kNear, kMid, kHi), H(kFar, kMid, kHi), V(kMid, kLo, kFar)),                      // ╘
    D(H(kMid, kNear, kHi), V(kNear, kLo, kMid), V(kFar, kLo, kMid)),                     // ╙
    D(H(kFar, kNear, kHi), V(kNear, kLo, kFar), H(kNear, kFar, kHi), V(kFar, kLo, kNear)),  // ╚
    D(H(kNear, kLo, kMid), H(kFar, kLo, kMid), V(kMid, kLo, kFar)),                      // ╛
    D(H(kMid, kLo, kFar), V(kNear, kLo, kMid), V(kFar, kLo, kMid)),                      // ╜
    D(H(kFar, kLo, kFar), V(kFar, kLo, kFar), H(kNear, kLo, kNear), V(kNear, kLo, kNear)),  // ╝
    D(V(kMid, kLo, kHi), H(kNear, kMid, kHi), H(kFar, kMid, kHi)),                       // ╞
    D(V(kNear, kLo, kHi), V(kFar, kLo, kHi), H(kMid, kFar, kHi)),                        // ╟
    D(V(kNear, kLo, kHi), V(kFar, kLo, kNear), V(kFar, kFar, kHi), H(kNear, kFar, kHi), H(kFar, kFar, kHi)),  // ╠
    D(V(kMid, kLo, kHi), H(kNear, kLo, kMid), H(kFar, kLo, kMid)),                       // ╡
    D(V(kNear, kLo, kHi), V(kFar, kLo, kHi), H(kMid, kLo, kNear)),                       // ╢
    D(V(kFar, kLo, kHi), V(kNear, kLo, kNear), V(kNear, kFar, kHi), H(kNear, kLo, kNear), H(kFar, kLo, kNear)),  // ╣
    D(H(kNear, kLo, kHi), H(kFar, kLo, kHi), V(kMid, kFar, kHi)),                        // ╤
    D(H(kMid, kLo, kHi), V(kNear, kMid, kHi), V(kFar, kMid, kHi)),                       // ╥
    D(H(kNear, kLo, kHi), H(kFar, kLo, kNear), H(kFar, kFar, kHi), V(kNear, kFar, kHi), V(kFar, kFar, kHi)),  // ╦
    D(H(kNear, kLo, kHi), H(kFar, kLo, kHi), V(kMid, kLo, kNear)),                       // ╧
    D(H(kMid, kLo, kHi), V(kNear, kLo, kMid), V(kFar, kLo, kMid)),                       // ╨
    D(H(kFar, kLo, kHi), H(kNear, kLo, kNear), H(kNear, kFar, kHi), V(kNear, kLo, kNear), V(kFar, kLo, kNear)),  // ╩
    D(H(kNear, kLo, kHi), H(kFar, kLo, kHi), V(kMid, kLo, kHi)),                         // ╪
    D(V(kNear, kLo, kHi), V(kFar, kLo, kHi), H(kMid, kLo, kHi)),                         // ╫
    D(H(kNear, kLo, kNear), H(kNear, kFar, kHi), H(kFar, kLo, kNear), H(kFar, kFar, kHi), V(kNear, kLo, kNear),
      V(kFar, kLo, kNear), V(kNear, kFar, kHi), V(kFar, kFar, kHi)),  // ╬
};

// Pixel positions along one axis of the box.
struct Axis {
  int lo, hi, mid, gap;
  int At(Pos p) const {
    switch (p) {
      case kLo: return lo;
      case kNear: return mid - gap;
      case kMid: return mid;
      case kFar: return mid + gap;
      default: return hi;
    }
  }
};

// A stroke of width t centred on `at`, running from `from` to `to`; an end inside the
// box reaches half a stroke further, so that corners close.
void FillStroke(QPainter& painter, const QColor& colour, bool horizontal, int at, int from, int to, bool fromEdge,
                bool toEdge, int t, const QRect& box) {
  const int a = fromEdge ? from : from - t / 2;
  const int b = toEdge ? to : to - t / 2 + t;
  const int across = at - t / 2;
  QRect r = horizontal ? QRect(a, across, b - a, t) : QRect(across, a, t, b - a);
  painter.fillRect(r & box, colour);
}

}  // namespace

bool IsBoxLine(char16_t code) {
  return (code >= 0x2500 && code <= 0x257F && kArms[code - 0x2500] != 0) || (code >= 0x2550 && code <= 0x256C);
}

void DrawBoxLine(QPainter& painter, char16_t code, const QRect& box, const QColor& colour, int light) {
  const int heavy = 2 * light + 1;
  const Axis x{box.left(), box.left() + box.width(), box.left() + box.width() / 2, light + 1};
  const Axis y{box.top(), box.top() + box.height(), box.top() + box.height() / 2, light + 1};
  if (code >= 0x2550 && code <= 0x256C) {
    const DoubleLine& line = kDoubleLines[code - 0x2550];
    for (int i = 0; i < line.count; ++i) {
      const Stroke& s = line.strokes[i];
      const Axis& along = s.horizontal ? x : y;
      const Axis& across = s.horizontal ? y : x;
      FillStroke(painter, colour, s.horizontal, across.At(s.at), along.At(s.from), along.At(s.to), s.from == kLo,
                 s.to == kHi, light, box);
    }
    return;
  }
  const uint8_t arms = kArms[code - 0x2500];
  const auto weight = [&](int arm) {
    const int w = (arms >> (2 * arm)) & 3;
    return w == 0 ? 0 : w == 1 ? light : heavy;
  };
  // Each arm runs from its edge to the centre.
  if (const int t = weight(0)) FillStroke(painter, colour, true, y.mid, x.lo, x.mid, true, false, t, box);
  if (const int t = weight(1)) FillStroke(painter, colour, true, y.mid, x.mid, x.hi, false, true, t, box);
  if (const int t = weight(2)) FillStroke(painter, colour, false, x.mid, y.lo, y.mid, true, false, t, box);
  if (const int t = weight(3)) FillStroke(painter, colour, false, x.mid, y.mid, y.hi, false, true, t, box);
}

}  // namespace quill

#pragma once
// Glyphs of the terminal font by UTF-16 code unit, looked up once each. Characters the
// face lacks come from installed fallback faces at the same pixel size, opened when a
// character first needs them (opening them all costs a window's start dearly).
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

class GlyphCache {
 public:
  struct Glyph {
    quint32 index = 0;
    float advance = 0;
    uint8_t font = kUnknown;  // slot in Fonts()
  };
  static constexpr uint8_t kUnknown = 0xFF;

  explicit GlyphCache(const QFont& font);

  const Glyph& Lookup(char16_t code) {
    std::unique_ptr<Glyph[]>& page = pages_[code >> 8];
    if (!page) page = std::make_unique<Glyph[]>(256);
    Glyph& g = page[code & 0xFF];
    if (g.font == kUnknown) g = Find(code);
    return g;
  }
  // The glyph of a character that has one cell of `width` pixels: the face's, unless
  // that is wider (a CJK face draws ○ ★ → full-width) and a fallback face has a
  // narrower one, which then loses less to the cell's edges.
  const Glyph& LookupNarrow(char16_t code, float width);
  const QRawFont& Font(int slot) const { return fonts_[size_t(slot)]; }
  // Whether a character has needed the fallback faces yet.
  bool FallbacksOpen() const { return fallbacksOpen_; }

 private:
  Glyph Find(char16_t code);
  Glyph GlyphIn(size_t slot, char16_t code) const;
  void OpenFallbacks();

  std::vector<QRawFont> fonts_;  // the face first, then the fallbacks once opened
  QString family_;
  int pixelSize_;
  bool fallbacksOpen_ = false;
  // By the code's high byte, each made when a character of it is first looked up: the
  // whole table is 768 KB to write before a painter's first glyph.
  std::array<std::unique_ptr<Glyph[]>, 256> pages_;
  QHash<char16_t, Glyph> narrow_;  // characters whose own glyph is too wide for one cell
};

}  // namespace quill

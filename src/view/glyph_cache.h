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
  Glyph GlyphIn(size_t slot, char16_t code);
  void AddFont(QRawFont font);
  void OpenFallbacks();

  // A face's advance widths in font units (its 'hmtx' table) and, when its advances are
  // its design ones scaled (not hinted glyph by glyph), the advance in pixels measured
  // for each width so far: the face gives a glyph's advance by loading and hinting its
  // outline, which costs as much as drawing it, while all of a CJK face's ideographs
  // have one width. Read once a face has had kMeasuredAlone glyphs measured, so that a
  // window's first screen does without.
  static constexpr int kMeasuredAlone = 64;
  struct Widths {
    int measuredAlone = 0;
    QByteArray hmtx;
    int metricCount = 0;  // 0: advances measured glyph by glyph
    QHash<quint16, float> measured;
    int Units(quint32 index) const;
  };
  static Widths WidthsOf(const QRawFont& font);
  std::vector<QRawFont> fonts_;  // the face first, then the fallbacks once opened
  std::vector<Widths> widths_;   // by slot
  QString family_;
  int pixelSize_;
  bool fallbacksOpen_ = false;
  // By the code's high byte, each made when a character of it is first looked up: the
  // whole table is 768 KB to write before a painter's first glyph.
  std::array<std::unique_ptr<Glyph[]>, 256> pages_;
  QHash<char16_t, Glyph> narrow_;  // characters whose own glyph is too wide for one cell
};

}  // namespace quill

#include "view/glyph_cache.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace quill {

namespace {

const QStringList& FallbackFamilies() {
  static const QStringList families{
      QStringLiteral("Noto Sans Mono CJK TC"), QStringLiteral("Noto Sans CJK TC"),
      QStringLiteral("DejaVu Sans Mono"),      QStringLiteral("DejaVu Sans"),
      QStringLiteral("AR PL UKai TW"),
  };
  return families;
}

}  // namespace

GlyphCache::GlyphCache(const QFont& font)
    : family_(font.family()), pixelSize_(font.pixelSize()) {
  AddFont(QRawFont::fromFont(font));
}

void GlyphCache::AddFont(QRawFont font) {
  fonts_.push_back(std::move(font));
  widths_.emplace_back();
}

namespace {

quint16 BigEndian16(const QByteArray& table, qsizetype at) {
  return quint16(quint8(table[at]) << 8 | quint8(table[at + 1]));
}

}  // namespace

GlyphCache::Widths GlyphCache::WidthsOf(const QRawFont& font) {
  Widths widths;
  const QByteArray head = font.fontTable("head");
  const QByteArray hhea = font.fontTable("hhea");
  // A variable face's advances may differ from its table's.
  if (head.size() < 20 || hhea.size() < 36 || !font.fontTable("fvar").isEmpty()) return {};
  widths.hmtx = font.fontTable("hmtx");
  const int unitsPerEm = BigEndian16(head, 18);
  const int count = std::min<int>(BigEndian16(hhea, 34), int(widths.hmtx.size() / 4));
  // Design advances are fractions of a pixel at most sizes, hinted ones whole pixels:
  // a width that is a fraction at a size a quarter pixel up tells them apart (the face
  // hints alike at every size).
  QRawFont probe = font;
  probe.setPixelSize(font.pixelSize() + 0.25);
  for (int index = 0; index < count && unitsPerEm > 0; ++index) {
    const double design = BigEndian16(widths.hmtx, 4 * index) * probe.pixelSize() / unitsPerEm;
    const double fraction = design - std::floor(design);
    if (fraction < 0.125 || fraction > 0.875) continue;
    const quint32 glyph = quint32(index);
    QPointF advance;
    probe.advancesForGlyphIndexes(&glyph, &advance, 1);
    if (advance.x() != std::round(advance.x())) widths.metricCount = count;
    break;
  }
  if (widths.metricCount == 0) widths.hmtx.clear();
  return widths;
}

int GlyphCache::Widths::Units(quint32 index) const {
  if (metricCount == 0) return -1;
  return BigEndian16(hmtx, 4 * qsizetype(std::min(index, quint32(metricCount - 1))));
}

void GlyphCache::OpenFallbacks() {
  if (fallbacksOpen_) return;
  fallbacksOpen_ = true;
  for (const QString& family : FallbackFamilies()) {
    if (family == family_ || !QFontDatabase::hasFamily(family)) continue;
    QFont fallback(family);
    fallback.setPixelSize(pixelSize_);
    AddFont(QRawFont::fromFont(fallback));
  }
}

GlyphCache::Glyph GlyphCache::Find(char16_t code) {
  const QChar ch(code);
  if (fonts_[0].supportsCharacter(ch)) return GlyphIn(0, code);
  OpenFallbacks();
  for (size_t slot = 1; slot < fonts_.size(); ++slot)
    if (fonts_[slot].supportsCharacter(ch)) return GlyphIn(slot, code);
  return GlyphIn(0, code);  // nobody has it: the face's missing-glyph box
}

const GlyphCache::Glyph& GlyphCache::LookupNarrow(char16_t code, float width) {
  const Glyph& own = Lookup(code);
  if (own.advance <= width + 0.5f) return own;
  auto it = narrow_.find(code);
  if (it == narrow_.end()) {
    OpenFallbacks();
    Glyph narrowest = own;
    for (size_t slot = 0; slot < fonts_.size(); ++slot) {
      if (!fonts_[slot].supportsCharacter(QChar(code))) continue;
      const Glyph g = GlyphIn(slot, code);
      if (g.advance < narrowest.advance - 0.5f) narrowest = g;
    }
    it = narrow_.insert(code, narrowest);
  }
  return *it;
}

GlyphCache::Glyph GlyphCache::GlyphIn(size_t slot, char16_t code) {
  const QChar ch(code);
  Glyph g;
  g.font = uint8_t(slot);
  int count = 1;
  fonts_[slot].glyphIndexesForChars(&ch, 1, &g.index, &count);
  Widths& widths = widths_[slot];
  if (widths.measuredAlone >= 0 && ++widths.measuredAlone > kMeasuredAlone) {
    widths = WidthsOf(fonts_[slot]);
    widths.measuredAlone = -1;
  }
  const int units = widths.Units(g.index);
  if (const auto it = widths.measured.constFind(quint16(units)); units >= 0 && it != widths.measured.cend()) {
    g.advance = *it;
    return g;
  }
  QPointF advance;
  fonts_[slot].advancesForGlyphIndexes(&g.index, &advance, 1);
  g.advance = float(advance.x());
  if (units >= 0) widths.measured.insert(quint16(units), g.advance);
  return g;
}

}  // namespace quill

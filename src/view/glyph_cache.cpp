#include "view/glyph_cache.h"

#include <QFontDatabase>
#include <QStringList>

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
  fonts_.push_back(QRawFont::fromFont(font));
}

void GlyphCache::OpenFallbacks() {
  if (fallbacksOpen_) return;
  fallbacksOpen_ = true;
  for (const QString& family : FallbackFamilies()) {
    if (family == family_ || !QFontDatabase::hasFamily(family)) continue;
    QFont fallback(family);
    fallback.setPixelSize(pixelSize_);
    fonts_.push_back(QRawFont::fromFont(fallback));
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

GlyphCache::Glyph GlyphCache::GlyphIn(size_t slot, char16_t code) const {
  const QChar ch(code);
  Glyph g;
  g.font = uint8_t(slot);
  int count = 1;
  fonts_[slot].glyphIndexesForChars(&ch, 1, &g.index, &count);
  QPointF advance;
  fonts_[slot].advancesForGlyphIndexes(&g.index, &advance, 1);
  g.advance = float(advance.x());
  return g;
}

}  // namespace quill

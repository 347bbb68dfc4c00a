// The terminal face's glyphs, and fallback faces opened only for the characters it lacks.
#include <QFontDatabase>
#include <gtest/gtest.h>

#include "view/glyph_cache.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

TEST(GlyphCacheTest, FallbackFacesOpenOnlyForACharacterTheFaceLacks) {
  GlyphCache glyphs(PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 16));
  for (const char16_t code : {u'A', u'中', u'│', u'　'}) {
    EXPECT_EQ(glyphs.Lookup(code).font, 0) << int(code);
    EXPECT_NE(glyphs.Lookup(code).index, 0u) << int(code);
  }
  EXPECT_FALSE(glyphs.FallbacksOpen());
  const GlyphCache::Glyph& king = glyphs.Lookup(u'♔');  // DejaVu's, not the CJK face's
  EXPECT_TRUE(glyphs.FallbacksOpen());
  ASSERT_NE(king.font, 0);
  EXPECT_EQ(glyphs.Font(king.font).familyName(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_NE(king.index, 0u);
}

// Every character's advance is the face's own answer for it, also where the cache takes
// it from a character of the same width measured before; a CFF and a TrueType face,
// monospaced and proportional, at sizes whose advances are whole pixels and not.
TEST(GlyphCacheTest, AdvancesAreTheFacesOwn) {
  for (const QString& family : {QStringLiteral("Noto Sans Mono CJK TC"), QStringLiteral("AR PL UKai TW"),
                                QStringLiteral("DejaVu Sans")}) {
    if (!QFontDatabase::hasFamily(family)) continue;
    for (const int pixels : {11, 16, 17}) {
      const QFont font = PixelFont(family, pixels);
      GlyphCache glyphs(font);
      const QRawFont face = QRawFont::fromFont(font);
      int mismatches = 0;
      for (char16_t code = u' '; code < 0xD800; code += 3) {
        const QChar ch(code);
        if (!face.supportsCharacter(ch) || glyphs.Lookup(code).font != 0) continue;
        quint32 index = 0;
        int count = 1;
        face.glyphIndexesForChars(&ch, 1, &index, &count);
        QPointF advance;
        face.advancesForGlyphIndexes(&index, &advance, 1);
        if (glyphs.Lookup(code).advance != float(advance.x()) && ++mismatches <= 3)
          ADD_FAILURE() << family.toStdString() << " " << pixels << "px U+" << std::hex << int(code) << ": "
                        << glyphs.Lookup(code).advance << " instead of " << advance.x();
      }
    }
  }
}

}  // namespace
}  // namespace quill::test

// The terminal face's glyphs, and fallback faces opened only for the characters it lacks.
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

}  // namespace
}  // namespace quill::test

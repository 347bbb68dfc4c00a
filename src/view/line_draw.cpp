#include "view/line_draw.h"

namespace quill {

namespace {

struct LineDrawEntry {
  uint8_t lead;
  char16_t big5;  // the glyph of the Big5 bytes
  char16_t gb;    // the glyph of the GB bytes
};

constexpr LineDrawEntry LineDrawTable[] = {
    {0x33, u'│', u'│'}, {0x37, u'┐', u'┒'}, {0x3A, u'│', u'┃'}, {0x3B, u'┐', u'┓'}, {0x3C, u'┘', u'┛'},
    {0x3F, u'┐', u'┐'}, {0x40, u'└', u'└'}, {0x44, u'─', u'─'}, {0x48, u'└', u'┗'}, {0x49, u'┌', u'┏'},
    {0x4D, u'─', u'━'}, {0x54, u'└', u'┕'}, {0x59, u'┘', u'┘'}, {0x5A, u'┌', u'┌'},
};

}  // namespace

char16_t LineDrawGlyph(uint8_t lead, TLangType lang) {
  for (const LineDrawEntry& e : LineDrawTable)
    if (e.lead == lead) return lang == TLangType::Big5 ? e.big5 : e.gb;
  return 0;
}

}  // namespace quill

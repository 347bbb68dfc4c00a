#include "charset/uao_conversion.h"

#include <algorithm>

#include "charset/charset.h"
#include "charset/code_pages.h"
#include "charset/uao_tables.h"

namespace quill::charset {
namespace {

// Position of a trail byte in a grid row, or -1.
int TrailIndex(uint8_t trail) {
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0xA1 && trail <= 0xFE) return 63 + trail - 0xA1;
  return -1;
}

bool IsGridLead(uint8_t lead) { return lead >= 0x81 && lead <= 0xFE; }

}  // namespace

char16_t UaoDecodePair(uint8_t lead, uint8_t trail) {
  const int column = TrailIndex(trail);
  if (!IsGridLead(lead) || column < 0) return u'\0';
  return kUaoDecodeGrid[(lead - 0x81) * kUaoTrailsPerLead + column];
}

uint16_t UaoEncodeChar(char16_t ch) {
  const std::span<const UaoEncodeRun> runs = UaoEncodeRuns();
  // The last run that starts at or before ch.
  auto it = std::upper_bound(runs.begin(), runs.end(), ch,
                             [](char16_t c, const UaoEncodeRun& run) { return c < run.first; });
  if (it == runs.begin()) return 0;
  --it;
  const unsigned index = unsigned(ch - it->first);
  return index < it->count ? kUaoEncodeCodes[it->offset + index] : 0;
}

std::u16string UaoToWide(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::u16string wide;
  wide.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    const uint8_t b = uint8_t(bytes[pos]);
    if (b < 0x80) {
      wide += char16_t(b);
      pos += 1;
    } else if (pos + 1 < bytes.size() && UaoDecodePair(b, uint8_t(bytes[pos + 1])) != 0) {
      wide += UaoDecodePair(b, uint8_t(bytes[pos + 1]));
      pos += 2;
    } else {
      // A byte that starts no pair of the grid: as code page 950 reads it on its own.
      wide += CodePageToWide(bytes.substr(pos, 1), kCodePageBig5);
      pos += 1;
    }
  }
  return wide;
}

std::string WideToUao(const char16_t* text, int count) {
  std::string bytes;
  if (text == nullptr || count <= 0) return bytes;
  bytes.reserve(2 * size_t(count));
  int pos = 0;
  while (pos < count) {
    const char16_t ch = text[pos];
    const uint16_t code = ch < 0x80 ? ch : UaoEncodeChar(ch);
    if (ch < 0x80 || code != 0) {
      if (code > 0xFF) bytes += char(code >> 8);
      bytes += char(code & 0xFF);
      pos += 1;
      continue;
    }
    // Characters UAO lacks go to code page 950 together (a surrogate pair stays whole).
    int end = pos + 1;
    while (end < count && text[end] >= 0x80 && UaoEncodeChar(text[end]) == 0) ++end;
    bytes += WideToCodePage(text + pos, end - pos, kCodePageBig5);
    pos = end;
  }
  return bytes;
}

}  // namespace quill::charset

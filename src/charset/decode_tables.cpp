// Per-character decoding for the terminal: one array lookup per received character.
// Each code page's table is filled once, on first use, from CodePageToWide itself, so
// the fast path cannot disagree with the string routine.
#include <memory>

#include "charset/charset.h"

namespace quill {
namespace {

struct DecodeTable {
  char16_t single[256];
  char16_t pair[256 * 256];  // index lead * 256 + trail
};

char16_t FirstUnit(const char* bytes, size_t length, uint32_t codePage) {
  const std::u16string wide = CodePageToWide(std::string_view(bytes, length), codePage);
  return wide.empty() ? u'\0' : wide[0];
}

std::unique_ptr<const DecodeTable> BuildDecodeTable(uint32_t codePage) {
  auto table = std::make_unique<DecodeTable>();
  for (int lead = 0; lead < 256; ++lead) {
    const char leadByte = static_cast<char>(lead);
    table->single[lead] = FirstUnit(&leadByte, 1, codePage);
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {leadByte, static_cast<char>(trail)};
      table->pair[lead * 256 + trail] = FirstUnit(pair, 2, codePage);
    }
  }
  return table;
}

// A function-local static per code page: built lazily, once, thread-safely; a build
// that throws (converter missing) is retried by the next call and throws again.
template <uint32_t CodePage>
const DecodeTable* TableOf() {
  static const std::unique_ptr<const DecodeTable> table = BuildDecodeTable(CodePage);
  return table.get();
}

const DecodeTable* TableFor(uint32_t codePage) {
  switch (codePage) {
    case kCodePageBig5: return TableOf<kCodePageBig5>();
    case kCodePageGB: return TableOf<kCodePageGB>();
    case kCodePageJapanese: return TableOf<kCodePageJapanese>();
    case kCodePageKorean: return TableOf<kCodePageKorean>();
    case kCodePageBig5UAO: return TableOf<kCodePageBig5UAO>();
    default: return nullptr;
  }
}

}  // namespace

char16_t DecodeSingleByte(uint32_t codePage, uint8_t byte) {
  const DecodeTable* table = TableFor(codePage);
  return table ? table->single[byte] : u'\0';
}

char16_t DecodeDoubleByte(uint32_t codePage, uint8_t lead, uint8_t trail) {
  const char16_t* pairs = DoubleByteTable(codePage);
  return pairs ? pairs[lead * 256 + trail] : u'\0';
}

const char16_t* DoubleByteTable(uint32_t codePage) {
  const DecodeTable* table = TableFor(codePage);
  return table ? table->pair : nullptr;
}

}  // namespace quill

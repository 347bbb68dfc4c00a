#pragma once
// Conversions between host code pages (950 Big5, 936 GB, 932 Shift JIS, 949 Korean,
// Big5-UAO) and UTF-16, and the Big5 <-> GB translation with the simplified/traditional
// mapping.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "charset/code_pages.h"

namespace quill {

// Raised at first use when an ICU converter or an OpenCC dictionary is missing.
class CharsetUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes of a code page to UTF-16. The input ends at its first zero byte.
std::u16string CodePageToWide(std::string_view bytes, uint32_t codePage);
// UTF-16 to a code page; unrepresentable characters become '?'.
std::string WideToCodePage(const char16_t* text, int count, uint32_t codePage);
// GB (936) to Big5 and back, mapping simplified <-> traditional characters. The Big5
// side is in big5CodePage: 950, or kCodePageBig5UAO for a Big5-UAO session.
std::string GBToBig5(std::string_view gb, uint32_t big5CodePage = kCodePageBig5);
std::string Big5ToGB(std::string_view big5, uint32_t big5CodePage = kCodePageBig5);

// Fast path for text decoding: the first UTF-16 unit CodePageToWide gives for one
// character (0 when it gives nothing), without allocating. Tables are built once, lazily.
char16_t DecodeSingleByte(uint32_t codePage, uint8_t byte);
char16_t DecodeDoubleByte(uint32_t codePage, uint8_t lead, uint8_t trail);
// The table DecodeDoubleByte reads, indexed lead * 256 + trail, for callers that decode
// many pairs of one code page; nullptr for a code page without one.
const char16_t* DoubleByteTable(uint32_t codePage);

// Checks that every converter and dictionary is present; throws CharsetUnavailable
// naming what is missing. Called at start-up.
void CheckCharsetAvailable();
// The same for the code-page converters only, for tools that never translate between
// the scripts (loading the dictionaries takes tens of milliseconds).
void CheckCodePagesAvailable();

}  // namespace quill

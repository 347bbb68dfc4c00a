// CodePageToWide and WideToCodePage on ICU, and on the UAO tables for Big5-UAO. A code
// page this layer does not serve gives an empty result, as a failing platform
// conversion would.
#include <unicode/ucnv.h>

#include <climits>
#include <stdexcept>

#include "charset/charset.h"
#include "charset/icu_converters.h"
#include "charset/uao_conversion.h"

namespace quill {
namespace {

int32_t IcuLength(size_t length) {
  if (length > INT32_MAX / 2) throw std::length_error("text too long for code-page conversion");
  return static_cast<int32_t>(length);
}

}  // namespace

std::u16string CodePageToWide(std::string_view bytes, uint32_t codePage) {
  if (codePage == kCodePageBig5UAO) return charset::UaoToWide(bytes);
  // The text ends at its first zero byte.
  bytes = bytes.substr(0, bytes.find('\0'));
  const int index = charset::CodePageIndex(codePage);
  if (bytes.empty() || index < 0) return {};

  UConverter* converter = charset::ThreadConverter(index, charset::Direction::ToUnicode);
  const int32_t length = IcuLength(bytes.size());
  std::u16string wide(bytes.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = ucnv_toUChars(converter, wide.data(), length, bytes.data(), length, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    wide.resize(written);
    status = U_ZERO_ERROR;
    written = ucnv_toUChars(converter, wide.data(), written, bytes.data(), length, &status);
  }
  if (U_FAILURE(status)) return {};
  wide.resize(written);
  return wide;
}

std::string WideToCodePage(const char16_t* text, int count, uint32_t codePage) {
  if (codePage == kCodePageBig5UAO) return charset::WideToUao(text, count);
  const int index = charset::CodePageIndex(codePage);
  if (text == nullptr || count <= 0 || index < 0) return {};

  UConverter* converter = charset::ThreadConverter(index, charset::Direction::FromUnicode);
  const int32_t capacity = IcuLength(2 * static_cast<size_t>(count) + 1);
  std::string bytes(capacity, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = ucnv_fromUChars(converter, bytes.data(), capacity, text, count, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    bytes.resize(written);
    status = U_ZERO_ERROR;
    written = ucnv_fromUChars(converter, bytes.data(), written, text, count, &status);
  }
  if (U_FAILURE(status)) return {};
  bytes.resize(written);
  return bytes;
}

}  // namespace quill

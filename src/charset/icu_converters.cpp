#include "charset/icu_converters.h"

#include <string>
#include <utility>

#include "charset/charset.h"

namespace quill::charset {

ConverterPtr OpenIcuConverter(const CodePage& page) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(page.icuName, &status));
  if (U_FAILURE(status) || !converter) {
    throw CharsetUnavailable("ICU converter \"" + std::string(page.icuName) + "\" for code page " +
                             std::to_string(page.number) + " is missing (" + u_errorName(status) + ")");
  }
  return converter;
}

UConverter* ThreadConverter(int index, Direction direction) {
  thread_local ConverterPtr converters[2][kCodePageCount];
  ConverterPtr& slot = converters[static_cast<int>(direction)][index];
  if (slot) return slot.get();
  ConverterPtr opened = OpenIcuConverter(kCodePages[index]);
  if (direction == Direction::FromUnicode) {
    // windows-31j would otherwise write its own substitute FC FC. Set on the encoder
    // only: it would also turn ICU's U+001A for bad Shift JIS bytes into U+FFFD.
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    if (U_FAILURE(status)) {
      throw CharsetUnavailable("ICU converter \"" + std::string(kCodePages[index].icuName) +
                               "\" refuses '?' as its substitute (" + u_errorName(status) + ")");
    }
  }
  slot = std::move(opened);
  return slot.get();
}

}  // namespace quill::charset

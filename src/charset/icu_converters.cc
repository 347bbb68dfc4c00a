#include "charset/icu_converters.h"

#include <string>

#include "charset/charset.h"

namespace quill::charset {

int CodePageIndex(uint32_t codePage) {
  for (int i = 0; i < kCodePageCount; ++i) {
    if (kCodePages[i].number == codePage) return i;
  }
  return -1;
}

ConverterPtr OpenIcuConverter(const CodePage& page) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(page.icuName, &status));
  if (U_FAILURE(status) || !converter) {
    throw CharsetUnavailable("ICU converter \"" + std::string(page.icuName) + "\" for code page " +
                             std::to_string(page.number) + " is missing (" + u_errorName(status) + ")");
  }
  // windows-31j would otherwise write its own substitute FC FC.
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  if (U_FAILURE(status)) {
    throw CharsetUnavailable("ICU converter \"" + std::string(page.icuName) +
                             "\" refuses '?' as its substitute (" + u_errorName(status) + ")");
  }
  return converter;
}

UConverter* ThreadConverter(int index) {
  thread_local ConverterPtr converters[kCodePageCount];
  ConverterPtr& slot = converters[index];
  if (!slot) slot = OpenIcuConverter(kCodePages[index]);
  return slot.get();
}

}  // namespace quill::charset

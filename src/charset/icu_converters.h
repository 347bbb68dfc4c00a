#pragma once
// The code pages this layer serves and the ICU converters behind them.
#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>

namespace quill::charset {

struct CodePage {
  uint32_t number;
  const char* icuName;
};

// ICU carries the Windows tables for these code pages byte for byte.
inline constexpr CodePage kCodePages[] = {
    {950, "windows-950-2000"},
    {936, "windows-936-2000"},
    {932, "windows-31j"},
    {949, "windows-949-2000"},
};
inline constexpr int kCodePageCount = sizeof(kCodePages) / sizeof(kCodePages[0]);

// Position of a code page in kCodePages, or -1 when this layer does not serve it.
constexpr int CodePageIndex(uint32_t codePage) {
  for (int i = 0; i < kCodePageCount; ++i) {
    if (kCodePages[i].number == codePage) return i;
  }
  return -1;
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Opens the converter of a code page. Throws CharsetUnavailable naming the converter
// when ICU lacks it.
ConverterPtr OpenIcuConverter(const CodePage& page);

enum class Direction { ToUnicode, FromUnicode };

// This thread's converter for kCodePages[index], opened on first use. ICU converters
// carry state, so threads never share one. Bytes that are no character decode to ICU's
// own substitute; the FromUnicode one writes '?' for characters the code page lacks.
UConverter* ThreadConverter(int index, Direction direction);

}  // namespace quill::charset

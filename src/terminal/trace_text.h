#pragma once
// Builds a short log trace text (ASCII words and decimal numbers) as UTF-16 on the
// stack, so that tracing allocates nothing.
#include <cstdint>
#include <string_view>

namespace quill {

class TraceText {
 public:
  TraceText& operator<<(std::string_view ascii) {
    for (char c : ascii) Put(char16_t(c));
    return *this;
  }

  TraceText& operator<<(int64_t number) {
    if (number < 0) Put(u'-');
    // Magnitude as unsigned so that the most negative value negates safely.
    uint64_t magnitude = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
    char16_t digits[20];
    int count = 0;
    do {
      digits[count++] = char16_t(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Put(digits[--count]);
    return *this;
  }

  std::u16string_view View() const { return {text_, size_t(length_)}; }

 private:
  void Put(char16_t c) {
    if (length_ < kCapacity) text_[length_++] = c;
  }

  static constexpr int kCapacity = 96;
  char16_t text_[kCapacity];
  int length_ = 0;
};

}  // namespace quill

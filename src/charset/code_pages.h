#pragma once
// The code pages host text comes in.
#include <cstdint>

namespace quill {

inline constexpr uint32_t kCodePageBig5 = 950;
inline constexpr uint32_t kCodePageGB = 936;
inline constexpr uint32_t kCodePageJapanese = 932;
inline constexpr uint32_t kCodePageKorean = 949;
// Big5 with the Unicode-at-on 2.50 extensions, as the large Big5 hosts send it. No
// Windows code page has it: the number lies above theirs and our own tables serve it.
inline constexpr uint32_t kCodePageBig5UAO = 0x10000 + kCodePageBig5;

}  // namespace quill

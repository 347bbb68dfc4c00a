#pragma once
// The Big5-UAO 2.50 tables, generated into uao_tables.cpp by scripts/gen-uao-tables.py.
#include <cstdint>
#include <span>

namespace quill::charset {

// The Big5 grid: lead bytes 0x81..0xFE by trail bytes 0x40..0x7E and 0xA1..0xFE.
inline constexpr int kUaoTrailsPerLead = 63 + 94;
inline constexpr int kUaoGridSize = 126 * kUaoTrailsPerLead;

// Unicode of every pair of the grid, row by row.
extern const char16_t kUaoDecodeGrid[kUaoGridSize];

// Characters first .. first + count - 1 are encoded as kUaoEncodeCodes[offset ..]; a
// code 0 is a character UAO lacks. Several characters may share one code.
struct UaoEncodeRun {
  char16_t first;
  uint16_t count;
  uint32_t offset;
};
std::span<const UaoEncodeRun> UaoEncodeRuns();  // ascending by first, not overlapping
extern const uint16_t kUaoEncodeCodes[];

}  // namespace quill::charset

#pragma once
// The machine's memory as the About box shows it, read from /proc/meminfo.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

struct MemoryStatus {
  uint64_t totalKiB = 0;
  int loadPercent = 0;  // memory in use, 0 to 100
};

// From the text of /proc/meminfo: MemTotal, and MemAvailable (MemFree on kernels
// without it). Nothing when MemTotal is missing or zero.
std::optional<MemoryStatus> ParseMemInfo(std::string_view text);

std::optional<MemoryStatus> ReadMemoryStatus();

}  // namespace quill

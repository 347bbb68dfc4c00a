#include "app/memory_status.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace quill {

namespace {

// The number of the line "name:   1234 kB", if there is one.
std::optional<uint64_t> Field(std::string_view text, std::string_view name) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
    const size_t digits = line.find_first_not_of(' ', name.size() + 1);
    if (digits == std::string_view::npos) return std::nullopt;
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(line.data() + digits, line.data() + line.size(), value);
    if (ec != std::errc()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MemoryStatus> ParseMemInfo(std::string_view text) {
  const std::optional<uint64_t> total = Field(text, "MemTotal");
  if (!total || *total == 0) return std::nullopt;
  std::optional<uint64_t> available = Field(text, "MemAvailable");
  if (!available) available = Field(text, "MemFree");
  const uint64_t free = std::min(available.value_or(0), *total);
  return MemoryStatus{*total, int((*total - free) * 100 / *total)};
}

std::optional<MemoryStatus> ReadMemoryStatus() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return ParseMemInfo(text.str());
}

}  // namespace quill

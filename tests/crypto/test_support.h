#pragma once
// Shared helpers for the crypto tests: hex formatting, seeded random bytes.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quill::test {

using Bytes = std::vector<std::uint8_t>;

std::string ToHex(const std::uint8_t* data, std::size_t n);
inline std::string ToHex(const Bytes& data) { return ToHex(data.data(), data.size()); }
Bytes FromHex(std::string_view hex);
inline Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A fixed-seed generator, so a failing randomized case can be reproduced.
class RandomBytes {
 public:
  explicit RandomBytes(std::uint32_t seed) : engine_(seed) {}
  Bytes Take(std::size_t n);
  std::size_t Below(std::size_t limit);  // 0 .. limit-1
 private:
  std::mt19937 engine_;
};

}  // namespace quill::test

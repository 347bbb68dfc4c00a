#pragma once
// Helpers shared by the charset tests: bytes written as hex, UTF-16 written as code points.
#include <string>
#include <string_view>

namespace quill::test {

// "B9 FA" -> the two bytes.
inline std::string Bytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

}  // namespace quill::test

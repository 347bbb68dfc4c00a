#pragma once
// Temporary log files for tests, read back as UTF-16 code units.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace quill::testing {

// A fresh path in the temporary folder, removed again at the end of the test.
class TempPath {
 public:
  explicit TempPath(const std::string& stem) {
    char pattern[] = "/tmp/quill_session_core_XXXXXX";
    const int fd = ::mkstemp(pattern);
    ::close(fd);
    path_ = std::string(pattern) + "_" + stem;
    std::remove(pattern);
  }
  ~TempPath() { std::remove(path_.c_str()); }
  const std::string& str() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's UTF-16LE code units, the byte-order marks included.
inline std::u16string ReadUnits(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
  return units;
}

}  // namespace quill::testing

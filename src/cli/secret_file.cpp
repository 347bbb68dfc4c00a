#include "cli/secret_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/options.h"

namespace quill::cli {

std::string ReadSecretLine(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  std::string password;
  std::getline(file, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

}  // namespace quill::cli

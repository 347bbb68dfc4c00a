#pragma once
// Passwords and passphrases given as files, never as arguments (which others can see).
#include <string>

namespace quill::cli {

// The first line of the file, without its line end. Throws ArgumentError.
std::string ReadSecretLine(const std::string& path);

}  // namespace quill::cli

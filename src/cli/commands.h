#pragma once
// The commands of quillmere-cli. Each takes the arguments after its name and returns
// the process exit status; usage texts are printed by --help.
#include <span>
#include <string_view>

namespace quill::cli {

struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(std::span<char* const> args);
};

// Exit status for bad arguments and unreadable files, shared by every command.
inline constexpr int kBadArguments = 2;

}  // namespace quill::cli

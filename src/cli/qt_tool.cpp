#include "cli/qt_tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quill::cli {

namespace {

// Exit status when the Qt tool is missing or cannot be run, as a shell's for a command
// it cannot find.
constexpr int kToolMissing = 127;

// Where the build and the installation both put it, relative to this executable's folder
// (QM_QT_TOOL_DIR, set by the build).
std::filesystem::path QtToolPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / QM_QT_TOOL_DIR / "quillmere-cli-qt").lexically_normal();
}

}  // namespace

int RunInQtTool(std::string_view command, std::span<char* const> args) {
  const std::string path = QtToolPath().string();
  std::string name(command);
  std::vector<char*> argv{const_cast<char*>(path.c_str()), name.data()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
  std::fprintf(stderr, "quillmere-cli %s: cannot run %s: %s\n", name.c_str(), path.c_str(), std::strerror(errno));
  return kToolMissing;
}

}  // namespace quill::cli

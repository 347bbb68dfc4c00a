#include "cli/tool.h"

#include <cstdio>
#include <string_view>

#include "charset/charset.h"

namespace quill::cli {

namespace {

void PrintUsage(std::FILE* out, std::span<const Command* const> commands) {
  std::fputs("usage:\n", out);
  for (const Command* command : commands)
    std::fprintf(out, "  quillmere-cli %.*s\n", int(command->usage.size()), command->usage.data());
  std::fputs("  quillmere-cli --help\n", out);
}

}  // namespace

int RunTool(std::span<char* const> args, std::span<const Command* const> commands) {
  if (args.size() < 2) {
    PrintUsage(stderr, commands);
    return kBadArguments;
  }
  const std::string_view name = args[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout, commands);
    return 0;
  }
  // A missing code-page table would otherwise show up as garbled text. The commands
  // never translate between the scripts, so the dictionaries are not needed.
  try {
    quill::CheckCodePagesAvailable();
  } catch (const quill::CharsetUnavailable& error) {
    std::fprintf(stderr, "quillmere-cli: %s\n", error.what());
    return 1;
  }
  for (const Command* command : commands)
    if (command->name == name) return command->run(args.subspan(2));
  std::fprintf(stderr, "quillmere-cli: unknown command '%s' (try --help)\n", args[1]);
  return kBadArguments;
}

}  // namespace quill::cli

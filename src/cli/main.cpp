// quillmere-cli: the session core without windows.
#include <cstdio>
#include <span>
#include <string_view>

#include "charset/charset.h"
#include "cli/commands.h"
#include "cli/connect_command.h"
#include "cli/replay_command.h"
#include "cli/sites_command.h"

namespace {

using quill::cli::Command;

// Every command of the tool; a new command adds its line here.
const Command* const kCommands[] = {&quill::cli::kReplayCommand, &quill::cli::kConnectCommand,
                                     &quill::cli::kSitesCommand};

void PrintUsage(std::FILE* out) {
  std::fputs("usage:\n", out);
  for (const Command* command : kCommands)
    std::fprintf(out, "  quillmere-cli %.*s\n", int(command->usage.size()), command->usage.data());
  std::fputs("  quillmere-cli --help\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> args(argv, size_t(argc));
  if (args.size() < 2) {
    PrintUsage(stderr);
    return quill::cli::kBadArguments;
  }
  const std::string_view name = args[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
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
  for (const Command* command : kCommands)
    if (command->name == name) return command->run(args.subspan(2));
  std::fprintf(stderr, "quillmere-cli: unknown command '%s' (try --help)\n", argv[1]);
  return quill::cli::kBadArguments;
}

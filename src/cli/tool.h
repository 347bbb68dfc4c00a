#pragma once
// What quillmere-cli and quillmere-cli-qt share around their commands: the usage,
// the check of the code-page tables and the choice of command.
#include <span>

#include "cli/commands.h"

namespace quill::cli {

// Runs the command named by args[1] (args as main's argv) and returns the exit status.
int RunTool(std::span<char* const> args, std::span<const Command* const> commands);

}  // namespace quill::cli

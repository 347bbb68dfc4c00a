// quillmere-cli: the session core without windows. It starts without Qt; the commands
// that need it are run by quillmere-cli-qt in this process's place.
#include <span>

#include "cli/qt_tool.h"
#include "cli/replay_command.h"
#include "cli/tool.h"

namespace {

using quill::cli::Command;

const Command kReplay{"replay", quill::cli::kReplayUsage,
                      [](std::span<char* const> args) { return quill::cli::RunReplay(args, nullptr); }};
const Command kConnect{"connect", quill::cli::kConnectUsage,
                       [](std::span<char* const> args) { return quill::cli::RunInQtTool("connect", args); }};
const Command kSites{"sites", quill::cli::kSitesUsage,
                     [](std::span<char* const> args) { return quill::cli::RunInQtTool("sites", args); }};

// Every command of the tool, in quillmere-cli-qt's order; a new command adds its line
// to both.
const Command* const kCommands[] = {&kReplay, &kConnect, &kSites};

}  // namespace

int main(int argc, char** argv) { return quill::cli::RunTool(std::span<char* const>(argv, size_t(argc)), kCommands); }

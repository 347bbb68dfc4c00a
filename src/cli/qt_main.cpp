// quillmere-cli-qt: the commands of quillmere-cli that need Qt (connect, sites, replay's
// pictures); quillmere-cli runs it in its own place for them.
#include <span>

#include "cli/connect_command.h"
#include "cli/replay_command.h"
#include "cli/screen_picture.h"
#include "cli/sites_command.h"
#include "cli/tool.h"

namespace {

using quill::cli::Command;

const Command kReplay{"replay", quill::cli::kReplayUsage, [](std::span<char* const> args) {
                        return quill::cli::RunReplay(args, &quill::cli::WriteScreenPicture);
                      }};

// The commands of quillmere-cli, in its order.
const Command* const kCommands[] = {&kReplay, &quill::cli::kConnectCommand, &quill::cli::kSitesCommand};

}  // namespace

int main(int argc, char** argv) { return quill::cli::RunTool(std::span<char* const>(argv, size_t(argc)), kCommands); }

#pragma once
#include "cli/commands.h"

namespace quill::cli {

// quillmere-cli replay: feeds a recorded byte stream through the Telnet layer and the
// terminal with the real read loop and prints the screen.
extern const Command kReplayCommand;

}  // namespace quill::cli

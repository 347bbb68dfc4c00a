#pragma once
#include "cli/commands.h"

namespace quill::cli {

// quillmere-cli connect: a real session through the same session object as the window,
// scripted with --expect and --send steps; prints the screen at the end.
extern const Command kConnectCommand;

}  // namespace quill::cli

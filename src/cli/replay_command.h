#pragma once
#include <span>
#include <string_view>

#include "cli/picture_options.h"
#include "terminal/terminal.h"

namespace quill::cli {

// Paints the replayed screen for --format png.
using PicturePainter = void (*)(const Terminal& terminal, const PictureOptions& options);

extern const std::string_view kReplayUsage;

// quillmere-cli replay: feeds a recorded byte stream through the Telnet layer and the
// terminal with the real read loop and prints the screen. Without a painter (the Qt-free
// tool) a --format png replay is run whole by quillmere-cli-qt.
int RunReplay(std::span<char* const> args, PicturePainter paint);

}  // namespace quill::cli

#pragma once
// replay --format png: the replayed screen painted by the session widget's painter.
#include "cli/picture_options.h"
#include "terminal/terminal.h"

namespace quill::cli {

// Writes the visible window as a PNG, without a display. Throws ArgumentError when the
// picture cannot be allocated or the file cannot be written.
void WriteScreenPicture(const Terminal& terminal, const PictureOptions& options);

}  // namespace quill::cli

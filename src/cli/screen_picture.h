#pragma once
// replay --format png: the replayed screen painted by the session widget's painter.
#include <string>

#include "cli/options.h"
#include "terminal/terminal.h"

namespace quill::cli {

struct PictureOptions {
  std::string output;
  std::string font = "Fixedsys";  // a face name as the settings keep it
  long fontSize = 16;             // pixels
  long rowSpacing = 0;
  bool blinkHidden = false;       // --blink-phase 1
  double scale = 1;               // device pixels per font pixel, as on a high-density screen
};

// Takes --output, --font, --font-size, --row-spacing, --blink-phase and --scale; false
// for other options.
bool ParsePictureOption(std::string_view name, OptionReader& reader, PictureOptions& options);

// Writes the visible window as a PNG, without a display. Throws ArgumentError when the
// picture cannot be allocated or the file cannot be written.
void WriteScreenPicture(const Terminal& terminal, const PictureOptions& options);

}  // namespace quill::cli

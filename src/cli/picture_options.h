#pragma once
// The options of replay --format png, read without Qt: the picture itself is painted by
// quillmere-cli-qt.
#include <string>

#include "cli/options.h"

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

}  // namespace quill::cli

#include "cli/picture_options.h"

#include <cmath>
#include <cstdlib>

namespace quill::cli {

namespace {

// 1 to 4 in quarter steps: the ratios the window paints at.
double ParseScale(std::string_view name, std::string_view value) {
  const std::string text(value);
  char* end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(scale >= 1 && scale <= 4) || scale * 4 != std::floor(scale * 4))
    throw ArgumentError(std::string(name) + " takes 1 to 4 in steps of 0.25, not '" + text + "'");
  return scale;
}

}  // namespace

bool ParsePictureOption(std::string_view name, OptionReader& reader, PictureOptions& options) {
  if (name == "--output") {
    options.output = reader.Value();
  } else if (name == "--font") {
    options.font = reader.Value();
  } else if (name == "--font-size") {
    options.fontSize = ParsePositive(name, reader.Value());
    if (options.fontSize > 256) throw ArgumentError("--font-size takes 1 to 256 pixels");
  } else if (name == "--row-spacing") {
    const std::string_view value = reader.Value();
    options.rowSpacing = value == "0" ? 0 : ParsePositive(name, value);
    if (options.rowSpacing > 255) throw ArgumentError("--row-spacing takes 0 to 255");
  } else if (name == "--blink-phase") {
    const std::string_view value = reader.Value();
    if (value != "0" && value != "1") throw ArgumentError("--blink-phase takes 0 or 1");
    options.blinkHidden = value == "1";
  } else if (name == "--scale") {
    options.scale = ParseScale(name, reader.Value());
  } else {
    return false;
  }
  return true;
}

}  // namespace quill::cli

#include "cli/screen_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "view/screen_image.h"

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

namespace {

// Qt's own notices (runtime directory, font cache) are not the replay's output; its
// errors still go to stderr.
void QuietQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void WriteScreenPicture(const Terminal& terminal, const PictureOptions& options) {
  // Painting needs a GUI application; the offscreen platform needs no display.
  qInstallMessageHandler(QuietQtNotices);
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) {
    static int argc = 3;
    static char arg0[] = "quillmere-cli", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  QFont font(QString::fromStdString(options.font));
  font.setPixelSize(int(options.fontSize));
  const QImage image = PaintScreenImage(terminal, font, uint8_t(options.rowSpacing), options.blinkHidden, options.scale);
  if (image.isNull()) throw ArgumentError("no memory for a picture that large");
  if (!image.save(QString::fromStdString(options.output), "PNG"))
    throw ArgumentError("cannot write " + options.output);
}

}  // namespace quill::cli

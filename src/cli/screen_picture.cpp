#include "cli/screen_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "view/screen_image.h"

namespace quill::cli {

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

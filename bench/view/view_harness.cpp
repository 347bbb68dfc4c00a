// The session widget alone in a window, for the end-to-end benchmark: it connects to a
// Telnet host, takes its UTF-8 output, and exits once a screen showing the end marker
// has been painted. Prints the bytes' time and the number of paints.
//
//   view_harness PORT MARKER
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <cstdio>

#include "view/quillmere_telnet.h"
#include "view/screen_image.h"

namespace {

class TimedView final : public quill::TQuillmereTelnet {
 public:
  explicit TimedView(QString marker) : marker_(std::move(marker)) {}

  QElapsedTimer clock;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    TQuillmereTelnet::paintEvent(event);
    ++paints;
    if (done_ || !ShowsMarker()) return;
    done_ = true;
    std::printf("seconds %.3f paints %d\n", double(clock.nsecsElapsed()) / 1e9, paints);
    std::fflush(stdout);
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);  // after this paint
  }

 private:
  bool ShowsMarker() const {
    const quill::Terminal& term = Session().Term();
    for (int row = 0; row < term.FRows; ++row) {
      QString text;
      for (int col = 0; col < term.FCols; ++col) text += QChar(term.Cell(term.ViewRingIndex(row), col).ch.code);
      if (text.contains(marker_)) return true;
    }
    return false;
  }

  QString marker_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: view_harness PORT MARKER\n");
    return 2;
  }
  TimedView view{QString::fromLocal8Bit(argv[2])};
  view.setFont(quill::DefaultSessionFont());
  view.WriteLangType(quill::TLangType::UTF8);
  view.show();
  QObject::connect(&view, &quill::TQuillmereTelnet::OnConnect, [&view] { view.clock.start(); });
  QObject::connect(&view, &quill::TQuillmereTelnet::OnDisconnect, [] { QApplication::exit(1); });
  view.Connect(QStringLiteral("127.0.0.1"), uint16_t(QString::fromLocal8Bit(argv[1]).toUInt()));
  return app.exec();
}

// The session widget alone in a window, for the end-to-end benchmark: once the window has
// painted, it connects to a Telnet host, takes its UTF-8 output, and exits once a screen showing the end marker
// has been painted. Prints the bytes' time, the number of paints and the process's CPU
// time over the same span (a figure that a busy machine disturbs less), and the time at
// which the session had taken in the marker, painted or not: how the peer terminals are
// timed (they answer a query sent after the bytes once they have read them all).
//
//   view_harness PORT MARKER
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "view/quillmere_telnet.h"
#include "view/screen_image.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class TimedView final : public quill::TQuillmereTelnet {
 public:
  explicit TimedView(QString marker) : marker_(std::move(marker)) {}

  QElapsedTimer clock;
  double cpuAtStart = 0;
  int paints = 0;
  double takenIn = -1;
  std::function<void()> shown;  // once, at the window's first paint

  // After each read that changed the screen: the marker ends a line, so it is on the
  // cursor's row or the one above.
  void NoteTakenIn() {
    const int cursor = Session().Term().FCursorRow;
    if (takenIn < 0 && (RowShowsMarker(cursor) || RowShowsMarker(cursor - 1)))
      takenIn = double(clock.nsecsElapsed()) / 1e9;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    TQuillmereTelnet::paintEvent(event);
    if (!clock.isValid()) {
      // The window is up: the stream starts in a shown window, as for the peers.
      if (shown) std::exchange(shown, nullptr)();
      return;
    }
    ++paints;
    if (done_ || !ShowsMarker()) return;
    done_ = true;
    std::printf("seconds %.3f paints %d cpu %.3f taken %.3f\n", double(clock.nsecsElapsed()) / 1e9, paints,
                CpuSeconds() - cpuAtStart, takenIn);
    std::fflush(stdout);
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);  // after this paint
  }

 private:
  bool ShowsMarker() const {
    for (int row = 0; row < Session().Term().FRows; ++row)
      if (RowShowsMarker(row)) return true;
    return false;
  }

  bool RowShowsMarker(int row) const {
    const quill::Terminal& term = Session().Term();
    if (row < 0 || row >= term.FRows) return false;
    QString text;
    for (int col = 0; col < term.FCols; ++col) text += QChar(term.Cell(term.ViewRingIndex(row), col).ch.code);
    return text.contains(marker_);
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
  QObject::connect(&view, &quill::TQuillmereTelnet::OnConnect, [&view] {
    view.clock.start();
    view.cpuAtStart = CpuSeconds();
  });
  QObject::connect(&view, &quill::TQuillmereTelnet::OnDisconnect, [] { QApplication::exit(1); });
  QObject::connect(&view.Session(), &quill::TelnetSession::hostOutput, [&view] { view.NoteTakenIn(); });
  const auto port = uint16_t(QString::fromLocal8Bit(argv[1]).toUInt());
  view.shown = [&view, port] { view.Connect(QStringLiteral("127.0.0.1"), port); };
  return app.exec();
}
